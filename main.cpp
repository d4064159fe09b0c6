/*
 * Starts the program. It sets up the Qt application, its resources, its font and Qt's own Chinese
 * texts. It then records the program directory, loads the settings, starts watching for database
 * failures and prepares the pinyin initials. Only when PrepareStart agrees is the main window
 * shown and the event loop entered.
 */
#include "app/AppState.h"
#include "app/DatabaseTrouble.h"
#include "mainwindow/MainWindow.h"
#include "app/StartUp.h"
#include "platform/Look.h"
#include "platform/Platform.h"
#include "text/TextRoutines.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Qelvoro");
    LoadResources();

    QApplication::setFont(InterfaceFont());
    QTranslator qtTexts;
    // When Qt's translation file is missing, the dialogs keep Qt's built-in texts.
    if (qtTexts.load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qtTexts);

    App().ProgramDirectory = QCoreApplication::applicationDirPath();
    LoadSettings();
    WatchDatabaseFailures();
    // The pinyin initials of the first save are ready by the time it comes.
    PreparePinyinInitials();
    // A refused start ends the program with 0 before any window opens.
    if (!PrepareStart())
        return 0;

    MainWindow window;
    window.show();
    return application.exec();
}
