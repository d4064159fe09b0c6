#pragma once
// The one process-wide state object: login, clinic data, settings, picker caller tags,
// edit modes and list modes that the windows hand to each other.
#include <QPointer>
#include <QString>
#include <QWidget>

class ClinicDatabase;

struct LoginStateData {
    int LoggedIn = 0;   // 1 while a user is logged in
    QString UserName;   // kept after log out and after a failed attempt
    QString Level;      // "管理员" exactly while an administrator is logged in
};

// Whether a catalogue's edit dialog adds a row ("添加") or changes the selected one ("修改");
// None until the catalogue window first opens its dialog.
enum class EditMode { None, Add, Modify };

// What a list shows: the rows that match the window's search controls, or all of them.
enum class ListMode { Filtered, All };

struct AddressPickerCallerTag {
    int Code = 0;                 // 1 new-patient reception, 2 patient edit
    QPointer<QWidget> Window;     // the window that set the code
};

struct AppState {
    LoginStateData LoginState;

    QString ProductTitle;
    QString InstitutionName;
    QString InstitutionPhone;

    // Settings (qelvoro.ini in the program directory; every key has a default).
    QString DatabasePassword = "qorvt";
    QString InitialUserPassword = "1";
    QString DefaultPermissionPassword = "123";
    QString BackupFolder;

    // Picker caller tags: the window that opened a picker last.
    QPointer<QWidget> FeeItemPickerCaller;
    QPointer<QWidget> LabItemPickerCaller;
    QPointer<QWidget> TreatmentPickerCaller;
    QPointer<QWidget> DiagnosisPickerCaller;
    AddressPickerCallerTag AddressPickerCaller;

    // Edit modes of the catalogue dialogs.
    EditMode LabEditMode = EditMode::None;
    EditMode LabItemEditMode = EditMode::None;
    EditMode FeeItemEditMode = EditMode::None;
    EditMode AddressEditMode = EditMode::None;

    // List modes of the search windows.
    ListMode RecordQueryListMode = ListMode::Filtered;
    ListMode BusinessSummaryListMode = ListMode::Filtered;
    ListMode LabOrderListMode = ListMode::Filtered;
    ListMode LabStatementListMode = ListMode::Filtered;

    // The last outpatient number read by the new-patient reception (empty at start).
    QString LastOutpatientNumber;

    // The folder of the executable; tests point it at a temporary folder.
    QString ProgramDirectory;
};

AppState& App();

// A file in the program directory, joined with "/".
QString ProgramFile(const QString& name);

// The database file's full path.
QString DatabaseFile();

// Reads qelvoro.ini from the program directory into the settings of App();
// keys that are missing keep their defaults.
void LoadSettings();

// The folder a backup goes to: the configured BackupFolder, made when missing, or, when it
// cannot be made (a PC without the D: drive of the default), "Qelvoro数据备份" in the program
// directory, which holds the database and so exists and takes writes.
QString BackupFolderInUse();

// Opens the program's database file with the configured database password.
bool OpenProgramDatabase(ClinicDatabase& db);

// Writes a new database at path (the program's database file unless told otherwise), keyed
// with the configured database password and shipping the configured passwords.
bool CreateProgramDatabase(const QString& path = DatabaseFile());
