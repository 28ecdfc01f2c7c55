PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE tbpasswordmain (EmployeeId TEXT NOT NULL, departmentid TEXT NOT NULL, Password TEXT, Name TEXT, Position TEXT, Rights TEXT, Right_Code1 TEXT, Right_Code2 TEXT, CanUserSettings INTEGER, PRIMARY KEY (EmployeeId, departmentid));
INSERT INTO tbpasswordmain VALUES('1001','15','4DC957CB4AD45F','Maria L. Santos','Pharmacist','A',NULL,NULL,0);
INSERT INTO tbpasswordmain VALUES('2001','15','4DF4 F C 514','Jose P. Reyes','Chief Pharmacist','AS','A','S',1);
INSERT INTO tbpasswordmain VALUES('ph05','15','4DDA6BED63F5 3','Carmela V. Lim','Pharmacy Assistant','A',NULL,NULL,0);
CREATE UNIQUE INDEX ix_tbpasswordmain_EmployeeId_code ON tbpasswordmain (upper(rtrim(EmployeeId)), departmentid);
COMMIT;
