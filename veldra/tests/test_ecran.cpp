// The editor on a small screen: the frame's first place lies inside the
// screen's free area (a 1024 x 600 laptop cannot hold the usual 1000 x 720
// with its title bar), and a place kept from last time is put back.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>

#include "FauxInterlocuteur.h"
#include "veldraApp.h"
#include "veldraFrame.h"

namespace {

TEST(PremierePlace, TheFrameOpensInsideTheScreensFreeAreaWithItsBorders)
{
    const struct {
        QRect disponible;
        QSize taille;
    } cas[] = {
        {QRect(0, 0, 1920, 1040), QSize(1000, 720)},      // room enough: the usual size
        {QRect(0, 0, 1366, 728), QSize(1000, 682)},       // a laptop under its task bar
        {QRect(0, 0, 1024, 600), QSize(1000, 554)},       // a small laptop
        {QRect(0, 27, 1024, 573), QSize(1000, 527)},      // the same under a top panel
        {QRect(1920, 0, 800, 600), QSize(780, 554)},      // a second, small screen on the right
        {QRect(-1024, 100, 1024, 768), QSize(1000, 720)}, // a screen on the left, lower
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::to_string(c.disponible.x()) + "," + std::to_string(c.disponible.y()) + " "
                     + std::to_string(c.disponible.width()) + "x" + std::to_string(c.disponible.height()));
        const QRect place = veldraApp::PremierePlace(c.disponible);
        EXPECT_EQ(place.size(), c.taille);
        EXPECT_TRUE(c.disponible.contains(place.marginsAdded(veldraApp::BORDS)));
        // Centred in the room the borders leave.
        const QPoint ecart = place.center() - c.disponible.marginsRemoved(veldraApp::BORDS).center();
        EXPECT_LE(std::abs(ecart.x()) + std::abs(ecart.y()), 1);
    }
}

class Ecran : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dossier.isValid());
        qputenv("VELDRA_SETTINGS", dossier.filePath("veldra.ini").toLocal8Bit());
    }
    void Demarre()
    {
        app = std::make_unique<veldraApp>(&utilisateur);
        app->InitMainWindow();
    }
    QTemporaryDir dossier;
    FauxInterlocuteur utilisateur;
    std::unique_ptr<veldraApp> app;
};

// The screen of this test is 1024 x 600 (see CMakeLists.txt): the first
// start fits the frame in it, its own minimum does not push it out, and a
// place kept is restored as it was.
TEST_F(Ecran, TheFirstStartFitsTheScreenAndAPlaceKeptComesBack)
{
    Demarre();
    veldraFrame* frame = app->Frame();
    const QRect disponible = frame->screen()->availableGeometry();
    ASSERT_EQ(disponible, QRect(0, 0, 1024, 600));
    frame->show();
    EXPECT_TRUE(disponible.contains(frame->geometry().marginsAdded(veldraApp::BORDS)))
        << frame->geometry().width() << "x" << frame->geometry().height();
    const QSize minimum = frame->minimumSizeHint().expandedTo(frame->minimumSize());
    EXPECT_LE(minimum.width(), 1024 - veldraApp::BORDS.left() - veldraApp::BORDS.right());
    EXPECT_LE(minimum.height(), 600 - veldraApp::BORDS.top() - veldraApp::BORDS.bottom());

    frame->setGeometry(QRect(30, 60, 600, 400));
    app->RetientFenetre();
    app.reset();
    Demarre();
    EXPECT_EQ(app->Frame()->geometry().size(), QSize(600, 400));
}

} // namespace
