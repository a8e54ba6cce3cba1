#include "support/OsVersion.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

namespace
{

struct TReleaseCase {
    int platform;
    int major;
    int minor;
    int build;
    TWinRelease want;
};

const TReleaseCase kReleaseCases[] = {
    { 1, 4, 0, 950, TWinRelease::Win95 },
    { 1, 4, 0, 1111, TWinRelease::Win95Osr2 },
    { 1, 4, 10, 1998, TWinRelease::Win98 },
    { 1, 4, 10, 2222, TWinRelease::Win98SE },
    { 1, 4, 10, 2800, TWinRelease::WinME },
    { 1, 4, 90, 3000, TWinRelease::WinME },
    { 1, 5, 0, 1, TWinRelease::Win9xUnknown },
    { 1, 4, 10, 0x04000000 | 2222, TWinRelease::Win98SE }, // 9x builds use the low 16 bits only
    { 2, 3, 51, 1057, TWinRelease::NT3 },
    { 2, 4, 0, 1381, TWinRelease::NT4 },
    { 2, 5, 0, 2195, TWinRelease::Win2000 },
    { 2, 5, 1, 2600, TWinRelease::WinXP },
    { 2, 5, 2, 3790, TWinRelease::WinServer2003 },
    { 2, 6, 0, 6002, TWinRelease::WinVista },
    { 2, 6, 1, 7601, TWinRelease::Win7 },
    { 2, 6, 2, 9200, TWinRelease::Win8 },
    { 2, 6, 3, 9600, TWinRelease::None },
    { 2, 10, 0, 22000, TWinRelease::Win10 },
    { 2, 10, 0, 22001, TWinRelease::Win11 },
    { 0, 10, 0, 22001, TWinRelease::None },
};

TEST(ClassifyWindowsVersion, Releases)
{
    for (const auto& c : kReleaseCases) {
        SCOPED_TRACE(std::to_string(c.platform) + ":" + std::to_string(c.major) + "." + std::to_string(c.minor) + "."
            + std::to_string(c.build));
        const TOsVersion v = ClassifyWindowsVersion(c.platform, c.major, c.minor, c.build, false);
        EXPECT_EQ(v.Release, c.want);
        EXPECT_EQ(v.IsWin9x, c.platform == 1);
        EXPECT_EQ(v.IsNT, c.platform == 2);
    }
}

TEST(ClassifyWindowsVersion, AtLeastFlags)
{
    const TOsVersion v63 = ClassifyWindowsVersion(2, 6, 3, 9600, false);
    EXPECT_EQ(v63.NtVersion, 603);
    EXPECT_TRUE(v63.AtLeast2000 && v63.AtLeastXP && v63.AtLeastVista && v63.AtLeast7 && v63.AtLeast8);
    EXPECT_FALSE(v63.AtLeast10 || v63.AtLeast11);
    EXPECT_FALSE(v63.ServerAtLeast2008); // not a server

    const TOsVersion v10 = ClassifyWindowsVersion(2, 10, 0, 22000, false);
    EXPECT_TRUE(v10.AtLeast10);
    EXPECT_FALSE(v10.AtLeast11);
    EXPECT_TRUE(ClassifyWindowsVersion(2, 10, 0, 22001, false).AtLeast11);

    const TOsVersion v2000 = ClassifyWindowsVersion(2, 5, 0, 2195, false);
    EXPECT_TRUE(v2000.AtLeast2000);
    EXPECT_FALSE(v2000.AtLeastXP);

    const TOsVersion server2016 = ClassifyWindowsVersion(2, 10, 0, 14393, true);
    EXPECT_TRUE(server2016.IsServer && server2016.ServerAtLeast2008 && server2016.ServerAtLeast2016);
    EXPECT_FALSE(server2016.ServerAtLeast2019);
    EXPECT_TRUE(ClassifyWindowsVersion(2, 10, 0, 17763, true).ServerAtLeast2019);

    const TOsVersion win98 = ClassifyWindowsVersion(1, 4, 10, 1998, false);
    EXPECT_FALSE(win98.AtLeast2000);
    EXPECT_EQ(win98.NtVersion, 0);
}

TEST(HostOsVersion, ThisSystem)
{
    utsname names {};
    ASSERT_EQ(uname(&names), 0);
    const TOsVersion& host = HostOsVersion();
    EXPECT_EQ(host.OsName, "linux");
    EXPECT_EQ(host.PlatformId, 0);
    EXPECT_FALSE(host.IsNT || host.IsWin9x || host.AtLeast2000);
    EXPECT_EQ(host.Release, TWinRelease::None);
    EXPECT_GE(host.Major, 2);
    EXPECT_EQ(std::string(names.release).rfind(std::to_string(host.Major) + "." + std::to_string(host.Minor), 0), 0u);
    EXPECT_FALSE(IsWow64());
}

} // namespace
