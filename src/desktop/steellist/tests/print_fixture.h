#pragma once
// A steel-list document with its language texts and column records, whose printed lines the test collects.

#include <QStringList>
#include <string_view>

#include "print/page_geometry.h"
#include "qvx/q/c_api.h"
#include "qvx/q/printer.h"
#include "qvx/report/c_api.h"
#include "steel_list_fixture.h"

class PrintedListTest : public SteelListTest {
  protected:
    void SetUp() override {
        SteelListTest::SetUp();
        document.ReadModuleSettings();
        previousSink = qvx::q::set_line_sink([this](std::string_view line) {
            lines << QString::fromUtf8(line.data(), qsizetype(line.size()));
        });
        for (const auto& [setting, value] : {std::pair{210, 0}, {200, 9999}, {206, 0}, {910, 0}})
            qvx_q_set_param(setting, value);
        qvx_prt_init();
        qvx_prt_ueber_init();
        PageMeasures page{101, 60, 4.23, QRectF(0, 0, 180, 260), 10};
        applyPageMeasures(koltPage(), page, 1.0f, 0.7f);
        document.m_Drawing.printSwitch = 1;
    }
    void TearDown() override {
        qvx::q::set_line_sink(previousSink);
        SteelListTest::TearDown();
    }

    /// The head of a current list.
    static constexpr const char* currentList = "PROG KOLT\nKLT-FILE-FORMAT 33.1-1\n";

    /// Reads `body` after `head`, then ties the positions to the printed bar types.
    bool readList(const QString& body, const char* head = currentList) {
        const bool done = read(QString::fromLatin1(head) + body);
        document.PrepareBarTypeTable();
        document.SumWeightsBySteelGrade();
        return done;
    }

    /// The printed lines that hold `text`.
    QStringList linesWith(const QString& text) const { return lines.filter(text); }

    QStringList lines;
    qvx::q::LineSink previousSink;
};
