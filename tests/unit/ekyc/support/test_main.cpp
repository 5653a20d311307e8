/*
 * Chooses Qt's offscreen platform unless the environment names one, and finishes this setup before
 * QGuiApplication is constructed, then runs the tests.
 */
#include "desktop/web_engine_as_root.h"
#include "ekyc/main/ekyc_module.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    ekyc::allowWebEngineAsRoot();
    ekyc::EKycModule::prepareApplication();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
