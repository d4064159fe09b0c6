-- The clinic database. Declared types keep each value in its form and tell the record sets
-- how to write a column: TEXT as given; INT whole numbers; INTEGER PRIMARY KEY AUTOINCREMENT
-- keys that the database assigns and never reuses; MONEY numbers (numeric affinity);
-- DATE_TEXT "YYYY-MM-DD"; DATETIME_TEXT "YYYY-MM-DD HH:MM:SS".

CREATE TABLE 病历记录 (
    门诊号 INT NOT NULL PRIMARY KEY,
    姓名 TEXT,
    患者ID TEXT,
    就诊时间 DATE_TEXT,
    性别 TEXT,
    年龄 TEXT,
    电话 TEXT,
    住址 TEXT,
    参合证号 TEXT,
    体温 TEXT,
    心率 TEXT,
    收缩压 TEXT,
    舒张压 TEXT,
    牙位 TEXT,
    病历记录 TEXT,
    初步诊断 TEXT,
    治疗措施 TEXT,
    预约天数 TEXT,
    预约时间 DATE_TEXT,
    应收费 MONEY,
    实收 MONEY,
    已付款 MONEY,
    合计总费用 MONEY,
    欠费 MONEY,
    治疗费用 MONEY,
    外加工费用 MONEY,
    成本价 MONEY,
    利润 MONEY,
    拼音简码 TEXT,
    接诊医生 TEXT,
    外加工 TEXT,
    外加工状态 TEXT,
    复诊状态 TEXT,
    还款时间 DATETIME_TEXT
);

CREATE TABLE 患者资料 (
    患者ID INTEGER PRIMARY KEY AUTOINCREMENT,
    姓名 TEXT,
    修改时间 DATETIME_TEXT,
    性别 TEXT,
    年龄 TEXT,
    住址 TEXT,
    电话 TEXT,
    参合证号 TEXT,
    简码 TEXT
);

-- Bill 1 lines: the first ten columns are written and read by position.
CREATE TABLE 一般诊疗项目门诊登记 (
    序号 TEXT,
    收费项目 TEXT,
    规格或备注 TEXT,
    单位 TEXT,
    单价 MONEY,
    成本价 MONEY,
    数量 TEXT,
    合计 MONEY,
    成本价合计 MONEY,
    门诊号 TEXT,
    利润 MONEY,
    接诊医生 TEXT,
    姓名 TEXT,
    性别 TEXT,
    年龄 TEXT
);

-- Bill 2 lines: the first eleven columns are written and read by position.
CREATE TABLE 外加工项目登记 (
    序号 TEXT,
    牙位 TEXT,
    外加工项目名称 TEXT,
    加工厂家 TEXT,
    单位 TEXT,
    单价 MONEY,
    成本价 MONEY,
    数量 TEXT,
    合计 MONEY,
    成本价合计 MONEY,
    门诊号 TEXT,
    利润 MONEY,
    接诊医生 TEXT,
    修改时间 DATE_TEXT,
    姓名 TEXT,
    性别 TEXT,
    年龄 TEXT,
    订单状态 TEXT
);

CREATE TABLE 诊疗项目 (
    项目代码 INTEGER PRIMARY KEY AUTOINCREMENT,
    项目名称 TEXT,
    备注 TEXT,
    项目简码 TEXT,
    计费单位 TEXT,
    收费标准 MONEY,
    成本价 MONEY
);

CREATE TABLE 外加工项目 (
    项目编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    加工内容 TEXT,
    售价 MONEY,
    单位 TEXT,
    成本价 MONEY,
    拼音简码 TEXT,
    厂家 TEXT
);

CREATE TABLE 外加工厂家 (
    单位代码 INTEGER PRIMARY KEY AUTOINCREMENT,
    厂家全称 TEXT
);

CREATE TABLE 治疗措施 (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    治疗措施 TEXT,
    添加时间 DATETIME_TEXT DEFAULT (datetime('now', 'localtime'))
);

CREATE TABLE 病种 (
    代码 INTEGER PRIMARY KEY AUTOINCREMENT,
    名称 TEXT,
    简码 TEXT
);

CREATE TABLE 住址 (
    村代码 INTEGER PRIMARY KEY AUTOINCREMENT,
    村名 TEXT,
    简码 TEXT
);

CREATE TABLE 机构名称 (
    id INT,
    机构名称 TEXT,
    电话 TEXT
);

CREATE TABLE admin (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    用户名 TEXT,
    密码 TEXT,
    级别 TEXT
);

CREATE TABLE 查看密码 (
    密码 TEXT
);

-- The columns the windows look rows up by.
CREATE INDEX 一般诊疗项目门诊登记_门诊号 ON 一般诊疗项目门诊登记 (门诊号);
CREATE INDEX 外加工项目登记_门诊号 ON 外加工项目登记 (门诊号);
CREATE INDEX 外加工项目登记_修改时间 ON 外加工项目登记 (修改时间);
CREATE INDEX 病历记录_患者ID ON 病历记录 (患者ID);
CREATE INDEX 患者资料_姓名 ON 患者资料 (姓名);
-- The conditions of the long lists: a date range, the revisits due, the visits with lab work.
CREATE INDEX 病历记录_就诊时间 ON 病历记录 (就诊时间);
CREATE INDEX 病历记录_复诊状态_预约时间 ON 病历记录 (复诊状态, 预约时间);
CREATE INDEX 病历记录_外加工 ON 病历记录 (外加工);
