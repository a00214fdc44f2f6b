#!/usr/bin/env python3
"""The literal scanner flags texts a user sees and leaves keys alone."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import check_literals  # noqa: E402


class ScannerCases(unittest.TestCase):
    FLAGGED = [
        'label->setText("Wing span");',
        'setWindowTitle(QStringLiteral("Language"));',
        'auto* b = new QPushButton(QStringLiteral("OK"), this);',
        'QMessageBox::warning(this,\n    "Title", "The file is damaged");',
        'static const Row kRows[] = {{17, "Grid Snap", "velkor-grid"}};',
        'menu->addMenu(tr("&File"));',
        'Button(58116, QStringLiteral("Print"));',
        'std::string t = "Cannot read " + name;',
        'box.setText(QString::fromUtf8("Profondità"));',
        'connect(b, &QPushButton::clicked, [=] { l->setText("Done"); });',
    ]
    CLEAN = [
        'w->setObjectName(QStringLiteral("id%1").arg(id));',
        'profile.GetInt("Settings", "CodLingua", 1);',
        'platform::LogTrace("Reading the catalogue failed at line 3");',
        'QIcon(QStringLiteral(":/icons/open.svg"));',
        'constexpr const char* kSection = "Options Section";',
        'label->setText(QStringLiteral("%1 : %2").arg(a).arg(b));',
        'QString f = QStringLiteral("%.3f");',
        'std::string p = Join(folder, "Languages");',
        'if (s.startsWith(QStringLiteral("A4 paper"))) {}',
        '// setText("A comment is no text")',
        'QRegularExpression re(QStringLiteral("^Name of (\\\\w+)$"));',
        'const char* entity = "&amp;";',
    ]

    def test_flagged(self):
        for src in self.FLAGGED:
            with self.subTest(src=src):
                self.assertTrue(check_literals.scan_text(src, "x.cpp"), src)

    def test_clean(self):
        for src in self.CLEAN:
            with self.subTest(src=src):
                self.assertEqual(check_literals.scan_text(src, "x.cpp"), [], src)

    def test_reports_the_line(self):
        found = check_literals.scan_text('int a;\n\nlabel->setText("Span");\n', "x.cpp")
        self.assertEqual(found, [(3, "Span")])

    def test_exempt_entry(self):
        self.assertEqual(check_literals.scan_text('label->setText("mm");', "x.cpp"), [])


if __name__ == "__main__":
    unittest.main()
