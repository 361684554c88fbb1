/*
 * Carries out the user's undo and redo over the host's UndoHistory by swapping whole model states,
 * and refuses model changes made outside an undo scope.
 */
#include "simhost/core/SimHost.hpp"

namespace SimHost {

bool Host::UndoLastStep()
{
    if (undo.steps.empty()) {
        recorder.events.push_back("undo: nothing to undo");
        return false;
    }
    UndoStep step = std::move(undo.steps.back());
    undo.steps.pop_back();
    // The model as the step left it is captured before the restore, so that a redo can put it
    // back.
    ModelState after = model.Capture();
    model.Restore(step.before);
    undo.undone.push_back(step.name);
    recorder.events.push_back("undo: \"" + step.name + "\" taken back");
    undo.redo.push_back({std::move(step), std::move(after)});
    return true;
}

bool Host::RedoLastStep()
{
    if (undo.redo.empty()) {
        recorder.events.push_back("redo: nothing to redo");
        return false;
    }
    RedoStep redo = std::move(undo.redo.back());
    undo.redo.pop_back();
    model.Restore(redo.after);
    recorder.events.push_back("redo: \"" + redo.step.name + "\" done again");
    // Pushed straight onto steps rather than through Add, so the other steps waiting to be redone
    // survive.
    undo.steps.push_back(std::move(redo.step));
    return true;
}

GSErrCode Host::RequireUndoScope(const std::string& change)
{
    if (undo.InUndoScope())
        return NoError;
    recorder.events.push_back(change + " refused: the model changes only inside an undoable command");
    return APIERR_NEEDSUNDOSCOPE;
}

}  // namespace SimHost
