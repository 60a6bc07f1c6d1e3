// SPDX-License-Identifier: MIT
// The single controls: the speed reduction field, the speed calibration, the font list,
// the location chooser, and the About emblem.
#include "setup_fixture.h"

#include "core/numbers.h"
#include "effects/pacing.h"
#include "platform/system.h"
#include "setup/about_art.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <chrono>

TEST_F(SetupDialogTest, SpeedReductionIsHeldToItsRangeWhenTheFieldIsLeft) {
    Load();
    auto* field = Find<QLineEdit>("TSpeedReduce");
    auto* other = Find<QLineEdit>("TX1");
    struct Case {
        const char* typed;
        const char* after;
    };
    for (const Case& c : {Case{"0", "0.01"}, Case{"20000", "10000"}, Case{"abc", "0.01"}, Case{"-5", "0.01"},
                          Case{" 2.5", " 2.5"}, Case{"10000", "10000"}, Case{"0.01", "0.01"}}) {
        field->setFocus();
        field->setText(c.typed);
        other->setFocus();
        QTest::keyClick(other, Qt::Key_Tab);  // the focus really moves on the offscreen screen
        LimitSpeedReduce(*frmSetup);          // as when the field loses the focus
        EXPECT_EQ(field->text(), c.after) << c.typed;
    }
}

TEST_F(SetupDialogTest, CalibrationOnAFastMachineIsPacedNearTheDefaultSpeed) {
    // Pacing gives every pass of the measuring loop its reference cost, so today's processors
    // measure what the machines of the default speed did.
    SetupForm& f = Load({{"Speed", "3"}});
    const auto start = std::chrono::steady_clock::now();
    Click(Find<QLabel>("Label1"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(Settings.Speed, 17);
    EXPECT_LE(Settings.Speed, 23);
    EXPECT_EQ(f.HSreduc->value(), Settings.Speed);
    EXPECT_EQ(f.Busy, 0);
    // Ten rounds: the first up to a second, every further one a whole second.
    EXPECT_GT(seconds, 8.5);
    EXPECT_LT(seconds, 20.0);  // generous: a loaded machine may start a round late
    // Calibrating writes the speed at once; the store is untouched until Continue.
    EXPECT_EQ(GetOption("Speed", ""), "3");
}

TEST_F(SetupDialogTest, CalibrationAboveFiftyShowsFiftyOnTheBar) {
    // An unpaced loop on a clock that moves one millisecond per look: 501 passes per round.
    static double now = 100.2;
    now = 100.2;
    CalibrationTimeOfDay = [] { return now += 0.001; };
    PaceNoDelay = true;
    SetupForm& f = Load();
    CalibrateSpeed(f);
    PaceNoDelay = false;
    CalibrationTimeOfDay = nullptr;
    EXPECT_GT(Settings.Speed, 0);
    // Rounds start on whole seconds: the first from 100.2 runs to 100.5, the others a second.
    EXPECT_EQ(Settings.Speed, RoundToInt16((301 + 9 * 1001) / 2000.0));
    now = 0;
    CalibrationTimeOfDay = [] { return now += 0.000001; };
    PaceNoDelay = true;
    CalibrateSpeed(f);
    PaceNoDelay = false;
    CalibrationTimeOfDay = nullptr;
    EXPECT_GT(Settings.Speed, 50);
    EXPECT_EQ(f.HSreduc->value(), 50);
    EXPECT_EQ(f.LActSpeed->text(), " 0/");
}

TEST_F(SetupDialogTest, CalibrationGoesOnAcrossMidnight) {
    static double now = 86399.6;
    now = 86399.6;
    // Round to the next whole second (86400), then the clock wraps to 0 and counts on.
    CalibrationTimeOfDay = [] {
        now += 0.01;
        if (now >= 86400) now -= 86400;
        return now;
    };
    PaceNoDelay = true;
    const int64_t passes = CountCalibrationPasses();
    PaceNoDelay = false;
    CalibrationTimeOfDay = nullptr;
    EXPECT_GT(passes, 500);
    EXPECT_LT(passes, 1200);
}

TEST_F(SetupDialogTest, FontListComesFromTheSystemOnce) {
    SetupForm& f = Load({{"TitleFont", "DejaVu Sans"}});
    auto* button = Find<QPushButton>("BtFonts");
    auto* fonts = Find<QComboBox>("CBFonts");
    Click(button);
    const QStringList families = SystemFontFamilies();
    ASSERT_EQ(fonts->count(), families.size());
    for (int i = 0; i < fonts->count(); ++i) EXPECT_EQ(fonts->itemText(i), families[i]);
    EXPECT_EQ(fonts->currentText(), "DejaVu Sans");
    EXPECT_TRUE(fonts->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(f.FontsLoaded);
    fonts->setCurrentIndex(0);
    LoadFontList(f);  // a second click does nothing
    EXPECT_EQ(fonts->currentIndex(), 0);
    const int serif = fonts->findText("DejaVu Serif");
    ASSERT_GE(serif, 0);
    ChooseFont(f, serif);
    EXPECT_EQ(Find<QLabel>("LBName")->font().family(), "DejaVu Serif");
}

TEST_F(SetupDialogTest, ChoosingALocationShowsItsFields) {
    SetupForm& f = Load();
    struct Case {
        int slot;
        const char* fields[6];
    };
    const Case cases[] = {
        {9, {" 51.3", " .03", " 0", " 1", "31.03", "26.10"}},      // London
        {13, {" 28.43", " 77.07", " 5.5", " 0", "     ", "     "}},  // Delhi: no summer time
        {6, {"-33.23", "-70.47", "-4", "-3", "13.10", "08.03"}},     // Santiago
    };
    for (const Case& c : cases) {
        f.CBName->setCurrentIndex(c.slot);
        ShowLocation(f, c.slot);
        for (int i = 0; i < 6; ++i) EXPECT_EQ(f.TX[i + 1]->text(), c.fields[i]) << c.slot << " TX" << i + 1;
    }
    EXPECT_EQ(LocationTable[13].Name, "Delhi         ");
}

TEST_F(SetupDialogTest, EmblemBandsStayOnTheirSideOfTheCircle) {
    for (int side : {-1, 1})
        for (int band = 0; band < 3; ++band) {
            const std::vector<QPoint> pts = AboutEmblemBand(200, 120, 400, 1.0, side, band);
            ASSERT_EQ(pts.size(), 44u);
            // Every band starts at the rim point of its side and keeps within the circle's
            // first 0.39 radians: on the right above the centre, on the left below it.
            EXPECT_EQ(pts[0], QPoint(200 + side * 200, 120));
            for (const QPoint& p : pts) {
                EXPECT_LE(std::abs(p.x() - 200), 200 + 400 / 11 + 1);
                EXPECT_LE(side * (120 - p.y()), 200 * 0.39 + 1);
                EXPECT_GE(side * (120 - p.y()), 0);
            }
        }
    EXPECT_DOUBLE_EQ(AboutEmblemAspect(0, 600), 1.0);
    EXPECT_NEAR(AboutEmblemAspect(800, 600), 1.0, 1e-4);
    EXPECT_NEAR(AboutEmblemAspect(1920, 1080), 1080 / (1920 / 1.33333), 1e-9);
}

TEST_F(SetupDialogTest, PicturesAreDrawnAtTheScreensDensity) {
    const QPixmap emblem = AboutEmblemPixmap(QSize(300, 200), 2.0, 0, 0);
    EXPECT_EQ(emblem.size(), QSize(600, 400));
    EXPECT_DOUBLE_EQ(emblem.devicePixelRatio(), 2.0);
    const QImage img = emblem.toImage();
    EXPECT_EQ(img.pixelColor(300, 10), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(599, 240), QColor(240, 240, 240));  // the right band's start
    EXPECT_EQ(AboutPicturePixmap(1.5).size(), AboutPictureSize() * 1.5);
}
