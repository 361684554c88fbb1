// The cutting-list object: the rows a run gives its data parameters, and
// the writing of those parameters into the list the run found or into a
// new list placed where the user clicks.
#pragma once
#include "addon/host/Owners.hpp"
#include "addon/schedule/PlacementManager.hpp"
#include <string>
#include <vector>

// The list's data, row by row: every array has `rows` rows.
struct ListRows {
    Int32 rows = 0;
    Int32 width = 0;  // W, the values of each ironData row; 0: no usable data
    std::vector<std::string> strings;  // ID and quality of each row (8-bit texts)
    std::vector<double> type;  // 4 per row
    std::vector<double> data;  // width per row
    std::vector<double> extra;  // 10 per row
    std::vector<double> listing;  // 5 per row
};

constexpr Int32 ListTypeColumns = 4;
constexpr Int32 ListExtraColumns = 10;
constexpr Int32 ListListingColumns = 5;
// The most data values a row can declare: a bar has a handful of segments,
// and a count read from a damaged object must not make the list's arrays
// huge.
constexpr Int32 MaxListDataValues = 1024;

// A number of data values as an object declares it (an ironType column 2):
// truncated toward zero; 0 for a value that is not a positive finite
// number, at most MaxListDataValues.
Int32 DataValueCount(double declared);

// The number of list rows the groups give (the complex groups may be null).
Int32 CountListRows(const IronGroups& groups, const ComplexIronGroups* complexGroups);

// Every row's data. Arrays shorter than the rows they ought to give read as
// 0 beyond their end, an absent sub-bar ID or quality as an empty text.
ListRows BuildListRows(const IronGroups& groups, const ComplexIronGroups* complexGroups);

// The list a run writes, had from the host before the run changes
// anything: the list part, and the known list's record and memo or a new
// list's defaults. A lookup that fails then leaves the model as it was,
// instead of a model whose bars the run numbered while its list still
// shows the table from before.
class ListTarget {
public:
    enum class State {
        Ready,  // the list may be filled
        NoList,  // the run writes no list (no list known, and none may be placed)
        Refused,  // told the user why (the part or the defaults are missing)
        Failed,  // the host could not give what the list needs (recorded on the outcome)
    };

    ListTarget();
    ListTarget(const ListTarget&) = delete;
    ListTarget& operator=(const ListTarget&) = delete;

    // Looks up what the list needs; the state, also kept for the writing.
    State Prepare(PlacementManager& manager);
    State GetState() const { return state; }

private:
    friend GSErrCode WriteListObject(PlacementManager&, ListTarget&, const IronGroups&, const ComplexIronGroups*);
    bool PrepareNewList(PlacementManager& manager);

    State state = State::NoList;
    bool known = false;
    Int32 listLibInd = 0;
    API_Element element;
    MemoOwner memo;
};

// Fills the list the manager names (`listGuid`) or places a new one, inside
// the run's undoable step, from a target prepared before the run's first
// write; sets `listAborted` when no list was written or a new one was
// placed. The result is the code of a write of the list that failed, for
// the step to fail with; NoError otherwise.
GSErrCode WriteListObject(PlacementManager& manager, ListTarget& target, const IronGroups& groups,
                          const ComplexIronGroups* complexGroups);

// The same with the target prepared here: a list that cannot be had is not
// written (`listAborted`), and the code of a failed read is the result.
GSErrCode WriteListObject(PlacementManager& manager, const IronGroups& groups, const ComplexIronGroups* complexGroups);
