// Templates in the original designer's layout, decimals with a point or a
// comma, and elements the reader does not know.
#include "enginefixture.h"

#include "reportengine/templatereader.h"

using namespace engine_testing;
using reportengine::MemorySource;
using reportengine::TemplateReader;

namespace {

// Saved as the designer writes it: data pages, variables, decimal commas,
// entities in the texts, a picture and a check box the reader skips.
const char *designerLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<TfrxReport Version="4.9.72" DotMatrixReport="False" IniFile="\Software\Fast Reports" PreviewOptions.Buttons="4095" PreviewOptions.Zoom="1" PrintOptions.Printer="Default" ReportOptions.CreateDate="39417,5" ReportOptions.Name="Střediska" ScriptLanguage="PascalScript" ScriptText.Text="begin&#13;&#10;end.">
  <Datasets>
    <item DataSet="frxDBDataset1" DataSetName="frxDBDataset1"/>
    <item DataSet="frxDBDataset2" DataSetName="frxDBDataset2"/>
  </Datasets>
  <Variables/>
  <Style/>
  <TfrxDataPage Name="Data" Height="1000" Left="0" Top="0" Width="1000"/>
  <TfrxReportPage Name="Page1" PaperWidth="210" PaperHeight="297" PaperSize="9" LeftMargin="10" RightMargin="10" TopMargin="10" BottomMargin="10" ColumnWidth="0" ColumnPositions.Text="" HGuides.Text="" VGuides.Text="">
    <TfrxReportTitle Name="ReportTitle1" Height="45,35436" Left="0" Top="18,89765" Width="718,1107">
      <TfrxMemoView Name="Memo1" Left="0" Top="3,77953" Width="718,1107" Height="22,67718" ShowHint="False" Font.Charset="238" Font.Color="0" Font.Height="-19" Font.Name="Arial" Font.Style="1" HAlign="haCenter" ParentFont="False" Text="[frxDBDataset2.&#34;Podnik&#34;]"/>
      <TfrxPictureView Name="Picture1" Left="0" Top="0" Width="40" Height="40"/>
    </TfrxReportTitle>
    <TfrxMasterData Name="MasterData1" Height="18.9" Left="0" Top="124,72449" Width="718,1107" ColumnWidth="0" ColumnGap="0" DataSet="frxDBDataset1" DataSetName="frxDBDataset1" RowCount="0">
      <TfrxMemoView Name="Memo2" Left="3,77953" Top="0" Width="56,69295" Height="18,89765" ShowHint="False" DataSet="frxDBDataset1" DataSetName="frxDBDataset1" Frame.Typ="15" Text="[frxDBDataset1.&#34;DS&#34;]"/>
      <TfrxMemoView Name="Memo3" Left="60,47248" Top="0" Width="200" Height="18,89765" Frame.Typ="15" Text="[frxDBDataset1.&#34;Sidlo&#34;]"/>
      <TfrxCheckBoxView Name="CheckBox1" Left="300" Top="0" Width="18" Height="18"/>
    </TfrxMasterData>
    <TfrxPageFooter Name="PageFooter1" Height="22,67718" Left="0" Top="207,87415" Width="718,1107">
      <TfrxMemoView Name="Memo4" Left="0" Top="0" Width="718,1107" Height="18,89765" HAlign="haRight" Text="Strana [Page#]"/>
    </TfrxPageFooter>
  </TfrxReportPage>
</TfrxReport>)";

} // namespace

// prepare binds frxDBDataset1 to centres and frxDBDataset2 to organisation, as the template's
// texts name them.
TEST(TemplateReader, DesignerLayoutRendersItsRowsAndSkipsWhatItDoesNotKnow)
{
    MemorySource centres({QStringLiteral("DS"), QStringLiteral("Sidlo")},
                         {{QStringLiteral("11"), QStringLiteral("Šumperk")}, {QStringLiteral("12"), QStringLiteral("Zábřeh")}});
    MemorySource organisation({QStringLiteral("Podnik")}, {{QStringLiteral("Správa silnic Olomouckého kraje")}});
    QStringList warnings;
    const auto out = prepare(QByteArray(designerLayout),
                             {{QStringLiteral("frxDBDataset1"), &centres}, {QStringLiteral("frxDBDataset2"), &organisation}},
                             &warnings);
    // The expected order is the title's single value, then both memos of each centre row, then the
    // footer, with [Page#] filled in as 1.
    EXPECT_EQ(joined(out.texts()),
              joined({"Správa silnic Olomouckého kraje", "11", "Šumperk", "12", "Zábřeh", "Strana 1"}));
    // The skipped picture and check box give one warning each, in the order they appear in the
    // template.
    ASSERT_EQ(warnings.size(), 2) << joined(warnings).toStdString();
    EXPECT_TRUE(warnings.at(0).contains(QStringLiteral("TfrxPictureView")));
    EXPECT_TRUE(warnings.at(1).contains(QStringLiteral("TfrxCheckBoxView")));

    // Geometry read from decimal commas: the title at 10 mm + 18,89765 px.
    const auto &title = out.page(0).items.at(0);
    // The expected top is the 10 mm top margin in pixels plus the memo's own Top of 3,77953. The
    // band's Top of 18,89765 is not part of it.
    EXPECT_NEAR(title.rect.top(), 10 * reportengine::PixelsPerMm + 3.77953, 0.01);
    // The height is read with a comma as the decimal mark, so it must match 22,67718 exactly.
    EXPECT_NEAR(title.rect.height(), 22.67718, 1e-6);
    // Font.Style="1" is expected to give a bold font.
    EXPECT_TRUE(title.font.bold());
    // Font.Height is a negative pixel height. -19 px at 96 per inch gives 19 × 72 / 96 = 14.25
    // points.
    EXPECT_NEAR(title.font.pointSizeF(), 19 * 72.0 / 96.0, 1e-6);
    // Item 1 is Memo2 of the first row, because the picture was skipped. Its Frame.Typ of 15 is
    // kept as frameSides.
    EXPECT_EQ(out.page(0).items.at(1).frameSides, 15);
}

TEST(TemplateReader, NumbersWithPointOrComma)
{
    struct Case {
        const char *text;
        double expected;
    };
    // number accepts a point or a comma and trims spaces. For an empty or non-numeric text it
    // returns the given fallback, here 42.
    for (const Case &c : {Case{"18.9", 18.9}, Case{"18,89765", 18.89765}, Case{"-13", -13}, Case{" 7 ", 7},
                          Case{"", 42}, Case{"abc", 42}})
        EXPECT_DOUBLE_EQ(TemplateReader::number(QString::fromUtf8(c.text), 42), c.expected) << c.text;
}

TEST(TemplateReader, BrokenOrForeignFilesAreRefusedWithAReason)
{
    TemplateReader reader;
    // A well-formed document whose root is not TfrxReport is refused, and the error names the root
    // that was expected.
    EXPECT_FALSE(reader.read("<html><body/></html>", QStringLiteral("x.fr3")));
    EXPECT_TRUE(reader.errorString().contains(QStringLiteral("TfrxReport")));
    // For XML that is cut off, the error names the file passed to read.
    EXPECT_FALSE(reader.read("<TfrxReport><TfrxReportPage><TfrxMasterData", QStringLiteral("y.fr3")));
    EXPECT_TRUE(reader.errorString().contains(QStringLiteral("y.fr3")));
    // A file that cannot be opened is refused, and its name appears in the error.
    EXPECT_FALSE(reader.readFile(QStringLiteral("/nonexistent/z.fr3")));
    EXPECT_TRUE(reader.errorString().contains(QStringLiteral("z.fr3")));
}

TEST(TemplateReader, LandscapePageTurnsThePaper)
{
    TemplateReader reader;
    // The built page has no bands and is 210 × 297. The landscape attribute swaps the two sizes.
    const auto t = reader.read(report({}, QStringLiteral("Orientation=\"poLandscape\"")));
    ASSERT_TRUE(t);
    EXPECT_DOUBLE_EQ(t->pages.at(0).width, 297);
    EXPECT_DOUBLE_EQ(t->pages.at(0).height, 210);
    EXPECT_TRUE(t->pages.at(0).landscape);
}
