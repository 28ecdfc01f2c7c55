// Precompiled for every target: the Qt headers nearly every file includes.
#pragma once

#ifdef __cplusplus
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtSql/QSqlQuery>
#include <QtWidgets/QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#endif
