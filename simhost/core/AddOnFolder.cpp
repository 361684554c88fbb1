/*
 * Makes a private temporary folder holding a copy of an add-on file, and optionally the library
 * container that lies beside the original. Callers can then add files and folders beside that
 * copy, each name passing a check, and can change environment variables that the destructor puts
 * back. The constructor creates the root with mkdtemp, then the optional sub-folder, then the
 * copies. StaysInside is the one check that both the sub-path and every added name pass through.
 * The destructor restores each saved variable, then removes the root with everything in it,
 * ignoring errors.
 */
#include "simhost/core/AddOnFolder.hpp"
#include "simhost/library/ActiveLibraries.hpp"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace SimHost {

namespace fs = std::filesystem;

AddOnFolder::AddOnFolder(const std::string& addOnFile, bool withLibrary, const std::string& subPath)
{
    const char* tmp = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; mkdtemp replaces the six trailing X's in place,
    // hence the writable, NUL-ended copy below.
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/simhost-addon-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("cannot create a folder for the add-on in " + pattern);
    root = name.data();
    // The sub-path is checked only after the root exists, so a refusal removes the fresh folder
    // before throwing; with nested true, "a/b" passes and "a/../b" does not.
    if (!subPath.empty() && !StaysInside(subPath, true)) {
        fs::remove_all(root);
        throw std::invalid_argument("the sub-folder '" + subPath + "' reaches out of the add-on's folder");
    }
    folder = subPath.empty() ? root : root + "/" + subPath;
    fs::create_directories(folder);
    fs::path source(addOnFile);
    addOn = folder + "/" + source.filename().string();
    fs::copy_file(source, addOn);
    if (withLibrary) {
        fs::path library(ActiveLibraries::ContainerBeside(addOnFile));
        fs::copy_file(library, folder + "/" + library.filename().string());
    }
}

AddOnFolder::~AddOnFolder()
{
    for (const auto& [name, value] : savedEnvironment) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void AddOnFolder::SetEnvironment(const std::string& name, const char* value)
{
    // Only the first change of a name records its value, so the destructor restores what the
    // variable held before any SetEnvironment call, however often it is changed.
    bool saved = false;
    for (const auto& entry : savedEnvironment)
        saved = saved || entry.first == name;
    if (!saved) {
        const char* now = std::getenv(name.c_str());
        savedEnvironment.emplace_back(name, now != nullptr ? std::optional<std::string>(now) : std::nullopt);
    }
    if (value != nullptr)
        setenv(name.c_str(), value, 1);
    else
        unsetenv(name.c_str());
}

bool AddOnFolder::StaysInside(const std::string& path, bool nested)
{
    if (path.find('\0') != std::string::npos || (!nested && path.find('/') != std::string::npos))
        return false;
    size_t begin = 0;
    while (true) {
        const size_t end = path.find('/', begin);
        const std::string part = path.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        // Empty parts refuse leading, doubled and trailing slashes: "/a", "a//b" and "a/" each
        // yield an empty part, and an empty path fails at once.
        if (part.empty() || part == "." || part == "..")
            return false;
        if (end == std::string::npos)
            return true;
        begin = end + 1;
    }
}

namespace {

void RefuseOutside(const std::string& name)
{
    if (!AddOnFolder::StaysInside(name, false))
        throw std::invalid_argument("'" + name + "' is not a name inside the add-on's folder");
}

}  // namespace

void AddOnFolder::AddFile(const std::string& name, const std::string& content)
{
    RefuseOutside(name);
    std::ofstream(folder + "/" + name, std::ios::binary) << content;
}

void AddOnFolder::AddFolder(const std::string& name)
{
    RefuseOutside(name);
    fs::create_directories(folder + "/" + name);
}

}  // namespace SimHost
