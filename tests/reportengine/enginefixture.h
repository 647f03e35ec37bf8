/*
 * Shared helpers for the engine tests. trips() supplies a fixed four-row table, and prepare()
 * loads a template, registers the named sources, pins the clock and runs the engine. joined()
 * flattens page texts into one comparable string. prepare() turns any engine warning into a test
 * failure unless the caller asks to receive the warnings instead.
 */
#pragma once

#include "templatebuilder.h"

#include "reportengine/memorysource.h"
#include "reportengine/report.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace engine_testing {

using namespace template_builder;

// Work rows of a small December and January: month, class, vehicle, km, salt.
inline reportengine::MemorySource trips()
{
    // The third row's salt is null, which the aggregate cases rely on.
    return reportengine::MemorySource(
        {QStringLiteral("Mesic"), QStringLiteral("Trida"), QStringLiteral("SPZ"), QStringLiteral("km"),
         QStringLiteral("Sul")},
        {{12, QStringLiteral("I."), QStringLiteral("A1"), 10.5, 1.0},
         {12, QStringLiteral("I."), QStringLiteral("A2"), 4.5, 0.5},
         {12, QStringLiteral("II.-III."), QStringLiteral("A1"), 3.0, QVariant()},
         {1, QStringLiteral("I."), QStringLiteral("B1"), 7.0, 2.0}});
}

// Prepares xml with the given sources and fails the test on any warning.
inline reportengine::PreparedReport prepare(const QByteArray &xml,
                                            const QList<std::pair<QString, reportengine::DataSource *>> &sources,
                                            QStringList *warnings = nullptr)
{
    reportengine::Report report;
    EXPECT_TRUE(report.loadFromXml(xml, QStringLiteral("test.fr3"))) << report.errorString().toStdString();
    for (const auto &[name, source] : sources)
        report.setDataSource(name, source);
    // Fixed clock, so [Date] and [Time] print 24.12.2008 and 7:30 on every run.
    report.setNow(QDateTime(QDate(2008, 12, 24), QTime(7, 30)));
    reportengine::PreparedReport out = report.prepare();
    if (warnings)
        *warnings = report.warnings();
    else
        EXPECT_TRUE(report.warnings().isEmpty()) << report.warnings().join(QLatin1Char('\n')).toStdString();
    return out;
}

inline QString joined(const QStringList &texts)
{
    return texts.join(QStringLiteral(" | "));
}

} // namespace engine_testing
