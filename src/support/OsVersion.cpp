#include "support/OsVersion.h"

#include "support/Integer.h"
#include "support/StrUtils.h"

#include <sys/utsname.h>

namespace
{

TWinRelease Win9xRelease(int major, int minor, int build)
{
    if (major == 4 && minor == 0)
        return build <= 1000 ? TWinRelease::Win95 : TWinRelease::Win95Osr2;
    if (major == 4 && minor == 10)
        return build <= 2000 ? TWinRelease::Win98 : (build <= 2700 ? TWinRelease::Win98SE : TWinRelease::WinME);
    if (major == 4 && minor >= 11 && minor <= 90)
        return TWinRelease::WinME;
    return TWinRelease::Win9xUnknown;
}

TWinRelease NtRelease(int major, int minor, int build)
{
    if (major >= 0 && major <= 3)
        return TWinRelease::NT3;
    if (major == 4)
        return TWinRelease::NT4;
    if (major == 5)
        return minor == 0 ? TWinRelease::Win2000
            : minor == 1  ? TWinRelease::WinXP
            : minor == 2  ? TWinRelease::WinServer2003
                          : TWinRelease::None;
    if (major == 6)
        return minor == 0 ? TWinRelease::WinVista
            : minor == 1  ? TWinRelease::Win7
            : minor == 2  ? TWinRelease::Win8
                          : TWinRelease::None;
    if (major == 10 && minor == 0)
        return build <= 22000 ? TWinRelease::Win10 : TWinRelease::Win11;
    return TWinRelease::None;
}

// The leading decimal digits of `text` as a number; 0 when there are none.
int LeadingNumber(const std::string& text)
{
    size_t digits = 0;
    while (digits < text.size() && digits < 9 && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    return static_cast<int>(ParseIntegerOr(std::string_view(text).substr(0, digits), 0));
}

TOsVersion ReadHostVersion()
{
    TOsVersion v;
    utsname names {};
    if (uname(&names) != 0)
        return v;
    v.OsName = LowerCaseAscii(names.sysname);
    const auto parts = SplitByChar(names.release, '.');
    if (parts.size() > 0)
        v.Major = LeadingNumber(parts[0]);
    if (parts.size() > 1)
        v.Minor = LeadingNumber(parts[1]);
    if (parts.size() > 2)
        v.Build = LeadingNumber(parts[2]);
    return v;
}

} // namespace

TOsVersion ClassifyWindowsVersion(int platformId, int major, int minor, int build, bool isServer)
{
    TOsVersion v;
    v.OsName = "windows";
    v.PlatformId = platformId;
    v.Major = major;
    v.Minor = minor;
    if (platformId == 1) {
        v.Build = build & 0xFFFF;
        v.IsWin9x = true;
        v.Release = Win9xRelease(major, minor, v.Build);
        return v;
    }
    if (platformId != 2)
        return v;
    v.Build = build;
    v.IsNT = true;
    v.IsServer = isServer;
    v.NtVersion = major * 100 + minor;
    v.Release = NtRelease(major, minor, build);
    const int n = v.NtVersion;
    v.AtLeast2000 = n >= 500;
    v.AtLeastXP = n >= 501;
    v.AtLeastVista = n >= 600;
    v.AtLeast7 = n >= 601;
    v.AtLeast8 = n >= 602;
    v.AtLeast10 = n >= 1000;
    v.AtLeast11 = n >= 1000 && build > 22000;
    v.ServerAtLeast2008 = isServer && n >= 600;
    v.ServerAtLeast2008R2 = isServer && n >= 601;
    v.ServerAtLeast2012 = isServer && n >= 602;
    v.ServerAtLeast2016 = isServer && n >= 1000;
    v.ServerAtLeast2019 = isServer && n >= 1000 && build > 17700;
    return v;
}

const TOsVersion& HostOsVersion()
{
    static const TOsVersion host = ReadHostVersion();
    return host;
}

bool IsWow64()
{
    return false;
}
