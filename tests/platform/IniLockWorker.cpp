// Helper process of the lock test: does `cycles` locked read-increment-write cycles of one value;
// with 0 cycles it only reads the value under the lock (exit code 3 when there is none).
#include <cstdlib>
#include <iostream>

#include "platform/IniFileLock.h"
#include "support/BigIniFile.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const std::string ini = argv[1];
    const int cycles = std::atoi(argv[2]);
    if (cycles == 0) {
        TIniFileLock lock(ini);
        if (!lock.Enter(20000)) {
            std::cerr << lock.Error() << "\n";
            return 1;
        }
        const TBigIniFile file(ini);
        return file.ValueExists("Common", "Counter") ? 0 : 3;
    }
    for (int i = 0; i < cycles; ++i) {
        TIniFileLock lock(ini);
        if (!lock.Enter(20000)) {
            std::cerr << lock.Error() << "\n";
            return 1;
        }
        TBigIniFile file(ini);
        file.WriteInteger("Common", "Counter", file.ReadInteger("Common", "Counter", 0) + 1);
        if (!file.UpdateFile())
            return 1;
        lock.Leave();
    }
    return 0;
}
