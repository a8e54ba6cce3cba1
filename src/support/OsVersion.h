#ifndef BRENN_SUPPORT_OSVERSION_H
#define BRENN_SUPPORT_OSVERSION_H

#include <cstdint>
#include <string>

// Named Windows releases; None on other systems.
enum class TWinRelease {
    None,
    Win95,
    Win95Osr2,
    Win98,
    Win98SE,
    WinME,
    Win9xUnknown,
    NT3,
    NT4,
    Win2000,
    WinXP,
    WinServer2003,
    WinVista,
    Win7,
    Win8,
    Win10,
    Win11,
};

// Facts about the operating system the program runs on.
struct TOsVersion {
    std::string OsName; // "windows", or the lower-cased kernel name elsewhere ("linux")
    int PlatformId { 0 }; // 1 Windows 9x, 2 Windows NT, 0 another system
    int Major { 0 }; // Windows major version, or the kernel's release numbers elsewhere
    int Minor { 0 };
    int Build { 0 }; // Windows build, or the kernel's third release number
    double ServicePack { 0.0 }; // major + minor / 10
    bool IsServer { false };
    bool IsDataCenterServer { false };
    bool IsEnterpriseServer { false };
    bool IsWin9x { false };
    bool IsNT { false };
    int NtVersion { 0 }; // major * 100 + minor on NT, else 0
    TWinRelease Release { TWinRelease::None };
    bool AtLeast2000 { false };
    bool AtLeastXP { false };
    bool AtLeastVista { false };
    bool AtLeast7 { false };
    bool AtLeast8 { false };
    bool AtLeast10 { false };
    bool AtLeast11 { false };
    bool ServerAtLeast2008 { false };
    bool ServerAtLeast2008R2 { false };
    bool ServerAtLeast2012 { false };
    bool ServerAtLeast2016 { false };
    bool ServerAtLeast2019 { false };
};

// The facts of a Windows version as reported by the system (platform 1 = 9x,
// 2 = NT); an unknown platform gives a record with no release and no flags set.
TOsVersion ClassifyWindowsVersion(int platformId, int major, int minor, int build, bool isServer);

// The facts of this host, read once. Off Windows: the kernel name and release numbers
// (from uname), platform 0, no release and no flags; all zero when uname fails.
const TOsVersion& HostOsVersion();

// True when this is a 32-bit process under 64-bit Windows; false everywhere else.
bool IsWow64();

#endif
