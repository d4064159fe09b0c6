#pragma once
// Rows for the tests of the record windows: visits, fee lines and lab lines written straight
// into the test database, and reads through the program's own record set.
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include "db/engine/RecordSet.h"
#include "support/TestSupport.h"

using Fields = QVector<QPair<QString, QString>>;

// Inserts one row; an empty value is stored as no value.
inline void InsertRow(TestProgram& program, const QString& table, const Fields& fields)
{
    QStringList names, values;
    for (const auto& field : fields) {
        names << field.first;
        values << (field.second.isEmpty() ? QString("NULL")
                                          : "'" + QString(field.second).replace("'", "''") + "'");
    }
    program.Exec("insert into " + table + " (" + names.join(", ") + ") values (" + values.join(", ") + ")");
}

// The fields with extra ones replacing or joining them.
inline Fields Merged(Fields fields, const Fields& extra)
{
    for (const auto& field : extra) {
        bool replaced = false;
        for (auto& known : fields)
            if (known.first == field.first) {
                known.second = field.second;
                replaced = true;
            }
        if (!replaced)
            fields << field;
    }
    return fields;
}

// A visit with ordinary values; extra fields replace them or add to them.
inline void AddVisit(TestProgram& program, int number, const Fields& extra = {})
{
    InsertRow(program, "病历记录",
              Merged({{"门诊号", QString::number(number)}, {"姓名", "病人" + QString::number(number)},
                      {"拼音简码", "BR"}, {"性别", "男"}, {"年龄", "30"}, {"就诊时间", "2014-03-15"},
                      {"接诊医生", "admin"}, {"外加工", "无"}, {"复诊状态", "未复诊"}},
                     extra));
}

inline void AddFeeLine(TestProgram& program, int visit, int serial, const QString& item,
                       const QString& price = "10", const QString& quantity = "1",
                       const QString& cost = "2")
{
    InsertRow(program, "一般诊疗项目门诊登记",
              {{"序号", QString::number(serial)}, {"收费项目", item}, {"规格或备注", "备注" + item},
               {"单位", "次"}, {"单价", price}, {"成本价", cost}, {"数量", quantity},
               {"合计", price}, {"成本价合计", cost}, {"门诊号", QString::number(visit)}});
}

inline void AddLabLine(TestProgram& program, int visit, int serial, const QString& item,
                       const QString& lab = "华美义齿", const Fields& extra = {})
{
    InsertRow(program, "外加工项目登记",
              Merged({{"序号", QString::number(serial)}, {"牙位", "11"}, {"外加工项目名称", item},
                      {"加工厂家", lab}, {"单位", "颗"}, {"单价", "100"}, {"成本价", "40"},
                      {"数量", "1"}, {"合计", "100"}, {"成本价合计", "40"},
                      {"门诊号", QString::number(visit)}, {"修改时间", "2014-03-15"},
                      {"订单状态", "已记录"}},
                     extra));
}

// A column of one row, read as the program reads it (money as its shortest number text).
inline QString ReadField(TestProgram& program, const QString& select, const QString& column)
{
    RecordSet rows(program.Db());
    rows.Run(select);
    return rows.Read(column);
}

// The cells of one column from row first to the last row.
template <class G>
QStringList ColumnTexts(G* grid, int column, int first = 1)
{
    QStringList texts;
    for (int r = first; r < grid->RowCount(); ++r)
        texts << grid->CellText(r, column);
    return texts;
}

