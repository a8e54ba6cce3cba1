// The edition launcher: a copy or link named after the main program plus an edition word
// (BrennLED, BrennFlower, BrennKeypad) starts the main program from its own folder
// with that edition's switch and ends at once. It reports nothing and always exits
// with 0: a name without an edition word or a missing main program just starts nothing.
#include "support/LauncherSwitch.h"
#include "support/SpawnProgram.h"
#include "support/Utils.h"

#include <string>

namespace
{

// The main program's file name, and the prefix of every edition copy's name.
constexpr const char* MainProgramName = "Brenn";

} // namespace

int main(int argc, char** argv)
{
    // The edition comes from the name the launcher was started under, so that a link chooses
    // it as a copy does; the main program is found beside the launcher's real file.
    const std::string ownName = argc > 0 && argv[0] && *argv[0] ? argv[0] : GetModulePath();
    const std::string editionSwitch = LauncherEditionSwitch(ownName, MainProgramName);
    if (editionSwitch.empty())
        return 0;
    const std::string folder = GetModuleFolder();
    // The program path goes as its own argument, never through a command line, so a
    // folder with blanks cannot make the system start some other program. The child
    // gets its own process group and is not waited for.
    SpawnProgram(folder + MainProgramName, { editionSwitch }, folder, true);
    return 0;
}
