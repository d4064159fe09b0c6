#pragma once
// What the catalogue windows (labs, lab items, fee items, treatments, diagnoses, addresses)
// share: the heading row and the rows of their lists, and the initials box that follows a name.
#include <QList>

#include "app/ListFill.h"
#include <QString>
#include <QStringList>
#include <tuple>

#include "widgets/KeyedList.h"

class Grid;
class PictureButton;
class QDialog;
class QLineEdit;
class QPushButton;
class TransparentLabel;

// Every write to nameBox, the program's own included, puts the upper-case pinyin initials of
// the name into initialsBox (overwriting what was typed there).
void FollowInitials(QLineEdit* nameBox, QLineEdit* initialsBox);

// The controls of the treatment and diagnosis windows (outer size 380 x 250): the list over a
// row of the label 透明标签1 "项目名称：", the name box called nameBoxName and the buttons
// "保存" and "删除" (按钮1, 按钮2).
std::tuple<Grid*, TransparentLabel*, QLineEdit*, QPushButton*, QPushButton*>
BuildNameEntryList(QDialog* window, const QString& nameBoxName);

// The controls of the lab and address lists (outer width 380): the list, listHeight pixels
// high, over the buttons "添 加", "修 改" and "删 除" (按钮1 to 按钮3).
std::tuple<Grid*, QPushButton*, QPushButton*, QPushButton*> BuildButtonList(QDialog* window, int listHeight);

// The controls of the lab-item and fee-item lists (outer size 800 x 600): the list over a strip
// with the count label 透明标签1 on the left and the picture buttons "添加新项目", "修改项目"
// and "删  除" (超级按钮1 to 超级按钮3) on the right, and the hidden key box 编辑框1.
std::tuple<Grid*, TransparentLabel*, PictureButton*, PictureButton*, PictureButton*, QLineEdit*>
BuildItemList(QDialog* window);
