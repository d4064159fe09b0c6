#include "app/AppState.h"
#include "app/MainWindow.h"
#include "platform/Look.h"
#include "platform/Platform.h"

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
    if (qtTexts.load("qtbase_zh_CN", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        application.installTranslator(&qtTexts);

    App().ProgramDirectory = QCoreApplication::applicationDirPath();
    LoadSettings();
    // A new installation gets its database with the shipped rows; an existing file is never touched.
    if (!FileExists(DatabaseFile()))
        CreateProgramDatabase();

    MainWindow window;
    window.show();
    return application.exec();
}
