#pragma once
// The worklist of returning patients: earlier visits with an appointment whose revisit has not
// been received yet, the latest appointment first, with the count of those due today. The
// doctor chooses one and starts its revisit.
#include <QDialog>

#include "db/ClinicDatabase.h"
#include "db/models/RecordListModel.h"

class Grid;
class PictureButton;
class QGroupBox;
class QLineEdit;
class TransparentLabel;

class AppointmentListWindow : public QDialog {
    Q_OBJECT
public:
    explicit AppointmentListWindow(QWidget* parent = nullptr);

    // Header band; 编辑框门诊号 holds the 门诊号 of the visit chosen last.
    QGroupBox* 分组框1;
    TransparentLabel* 透明标签1;
    TransparentLabel* 透明标签4;
    QLineEdit* 编辑框门诊号;
    TransparentLabel* 透明标签3;

    Grid* 高级表格1;

    // Footer: today's count and the two buttons.
    TransparentLabel* 透明标签2;
    PictureButton* 超级按钮1;
    PictureButton* 超级按钮刷新显示;

    // Rebuilds the whole window from an empty grid: caption, doctor, headings and the list.
    void InitAppointmentListWindow();
    void LoadAppointmentList();
    void StartRevisit();

private:
    void OpenRevisitReception();
    // After a saved revisit: the list is rebuilt from an empty grid, without the visit revisited.
    void RebuildAfterRevisit();

    ClinicDatabase 数据库连接1;
    RecordListModel visits_{数据库连接1};
};
