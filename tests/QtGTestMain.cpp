// main() for GoogleTest programs that need a QApplication (run offscreen).
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    // Settings locks of this run (and of the processes it starts) go to a private folder of its
    // own, which must be empty again at the end: every lock file is removed after use.
    QTemporaryDir lockFolder;
    if (!lockFolder.isValid())
        return 1;
    ::setenv("BRENN_LOCK_DIR", lockFolder.path().toLocal8Bit().constData(), 1);

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    const QStringList left = QDir(lockFolder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    if (!left.isEmpty()) {
        std::fprintf(stderr, "Lock files left behind: %s\n", left.join(", ").toLocal8Bit().constData());
        result = 1;
    }
    return result;
}
