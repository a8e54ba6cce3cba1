#include "app/WindowTestSupport.h"

#include "config/DeviceConfig.h"
#include "fixtures/TemplateGenerator.h"
#include "support/FileUtils.h"

#include <QComboBox>
#include <QScreen>

#include <algorithm>
#include <filesystem>

// Faults found by using the program as a device maker would, each kept from coming back.
namespace
{

using TWindowUse = TWindowTest;

struct TVersionCase {
    const char* Name;
    std::vector<uint8_t> DateCode; // the record's ten characters
    std::string Expected;
};

// The base firmware version in the caption comes from cc2530.hex; an erased field or
// single-byte characters must not turn into broken text.
TEST_F(TWindowUse, BaseFirmwareVersionIsReadableText)
{
    const TVersionCase cases[] = {
        { "erased", std::vector<uint8_t>(10, 0xFF), "???" },
        { "zero padded", { '2', '0', '2', '4', '.', '1', 0, 0, 0, 0 }, "2024.1" },
        { "latin-1", { 'v', 0xE9, '1', 0, 0, 0, 0, 0, 0, 0 }, "v\xC3\xA9" "1" },
    };
    for (const TVersionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        AppDir = Path(std::string("prog-") + c.Name) + "/";
        std::filesystem::create_directories(AppDir + "hex");
        std::vector<uint8_t> record(439, 0xFF);
        record[TDeviceConfig::DateCode] = 10;
        std::copy(c.DateCode.begin(), c.DateCode.end(), record.begin() + TDeviceConfig::DateCode + 1);
        TTemplateImage image;
        image.Fill(0x107).Raw("DEDURUVO1").Raw(record).Raw("ZORVSIGN2").Fill(40);
        image.Area("ZORVSIGN7", 1 + 128, "ZORVSIGN8").Fill(64);
        THexLayout layout;
        layout.ExtraLines.emplace_back(FixtureSblLine);
        std::string hex;
        for (const std::string& line : ToIntelHex(image, layout))
            hex += line + "\r\n";
        ASSERT_TRUE(WriteFileAtomically(AppDir + "hex/cc2530.hex", hex));

        auto window = NewWindow();
        EXPECT_EQ(window->VersionText(), c.Expected);
        EXPECT_NE(window->windowTitle().toStdString().find("(Firmware: " + c.Expected + ")"), std::string::npos)
            << window->windowTitle().toStdString();
    }
}

// Switching to 16 channels grows the window; it must stay on the screen so that the
// buttons at its bottom (Save firmware, Exit) can still be reached.
TEST_F(TWindowUse, GrownWindowKeepsItsBottomOnTheScreen)
{
    auto window = NewWindow();
    const QScreen* screen = window->screen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();
    window->move(area.x(), area.y() + area.height() / 2);
    SelectCode(Find<QComboBox>(*window, "comboDevType"), DeviceType16Channels);
    window->comboBoardChange(true);
    EXPECT_LE(window->frameGeometry().bottom(), area.bottom());
    EXPECT_GE(window->frameGeometry().top(), area.top());
}

} // namespace
