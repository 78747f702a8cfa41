# Rosters as workbooks, made by a real spreadsheet (LibreOffice, headless,
# Turkish numbers) from the school's roster as CSV: its xlsx, ods and xls
# (from UTF-8 and from Windows-1254) each import to the same class file as
# the CSV, with the same notes; without --cut-names and --absent-as each is
# refused the same way and nothing is written. A workbook's sheet is chosen
# by name or place. Files that hold no table are named in one line.
#   bash workbooks.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: workbooks.sh BUILD_DIR}" && pwd)
gb="$build/gradebook"
[ -x "$gb" ] || e2e_fail "$gb is not built"
e2e_need soffice python3 iconv convert
cd "$E2E_TMP"

# A profile of its own, so that parallel runs never share one.
calc() { soffice -env:UserInstallation="file://$E2E_TMP/profile" --headless "$@" >>soffice.log 2>&1; }
import() { "$gb" --drive-c "$1" --import "$2" --class sube --weights 30,30,40 "${@:3}"; }

# The school's roster: a title, its own headers, whole names (a two-word
# first name, a surname longer than the field), numbers with leading zeros,
# a G for a student who did not sit.
printf '%s\r\n' '9-A Sınıf Listesi;;;;' 'Öğr. No;Adı Soyadı;1. Yazılı;2. Yazılı;3. Yazılı' \
  '0012;Ayşe Nur Yılmaz;85;G;90' '0345;Mehmet Karaosmanoğlu;70;60;50' \
  '7;Şule Çağlar;100;;0' >okul.csv
iconv -f UTF-8 -t CP1254 okul.csv >okul1254.csv
choices=(--cut-names --absent-as 0)
import c-csv okul.csv "${choices[@]}" 2>csv.txt || e2e_fail "the CSV did not import: $(cat csv.txt)"
"$gb" --drive-c c-csv --export sube | grep -qF ',0012,85,0,90,' ||
  e2e_fail "the CSV's class is not as typed: $("$gb" --drive-c c-csv --export sube)"

# Semicolons, quotes, the character set, the first column as text (its
# zeros kept), Turkish (1055) for the numbers.
for kind in xlsx ods 'xls:MS Excel 97'; do
  calc --infilter="CSV:59,34,76,1,1/2,1055" --convert-to "$kind" okul.csv
done
mkdir from1254
calc --infilter="CSV:59,34,36,1,1/2,1055" --convert-to 'xls:MS Excel 97' --outdir from1254 \
  okul1254.csv
mv from1254/okul1254.xls okul1254.xls

for book in okul.xlsx okul.ods okul.xls okul1254.xls; do
  [ -s "$book" ] || e2e_fail "LibreOffice made no $book: $(cat soffice.log)"
  import "c-$book" "$book" "${choices[@]}" 2>"$book.txt" ||
    e2e_fail "$book did not import: $(cat "$book.txt")"
  cmp c-csv/zermin/SUBE.dat "c-$book/zermin/SUBE.dat" || e2e_fail "$book gave another class file"
  diff <(sed "s/okul\.csv/$book/" csv.txt) "$book.txt" || e2e_fail "$book gave other notes"
  ! import "n-$book" "$book" 2>"refused-$book.txt" || e2e_fail "$book imported without choices"
  grep -qF "$book:3: Vize 2 \"G\" says the student did not sit" "refused-$book.txt" ||
    e2e_fail "$book: no word of the G: $(cat "refused-$book.txt")"
  grep -qF "$book:4: Soyad \"Karaosmanoğlu\" is longer than 9 characters; --cut-names would store \"Karaosman\"" \
    "refused-$book.txt" || e2e_fail "$book: the long name is not listed: $(cat "refused-$book.txt")"
  [ ! -e "n-$book/zermin/SUBE.dat" ] || e2e_fail "$book refused, yet a class file was written"
done

# Two sheets: a note first, the class second.
python3 - <<'PY'
rows = [["Öğr. No", "Adı Soyadı", "1. Yazılı", "2. Yazılı", "3. Yazılı"],
        ["0012", "Ayşe Nur Yılmaz", "85", "G", "90"],
        ["0345", "Mehmet Karaosmanoğlu", "70", "60", "50"],
        ["7", "Şule Çağlar", "100", "", "0"]]
def cell(text, first):
    if text == "":
        return "<table:table-cell/>"
    if text.isdigit() and not first:
        return f'<table:table-cell office:value-type="float" office:value="{text}"><text:p>{text}</text:p></table:table-cell>'
    return f'<table:table-cell office:value-type="string"><text:p>{text}</text:p></table:table-cell>'
body = "".join("<table:table-row>" + "".join(cell(t, i == 0) for i, t in enumerate(r)) + "</table:table-row>" for r in rows)
open("iki.fods", "w").write(f'''<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:body><office:spreadsheet>
<table:table table:name="Bilgi"><table:table-row><table:table-cell office:value-type="string"><text:p>Notlar ikinci sayfada</text:p></table:table-cell></table:table-row></table:table>
<table:table table:name="9-A">{body}</table:table>
</office:spreadsheet></office:body></office:document>''')
PY
calc --convert-to xlsx iki.fods
[ -s iki.xlsx ] || e2e_fail "LibreOffice made no iki.xlsx: $(cat soffice.log)"
for sheet in 9-A 9-a 2; do
  import "s-$sheet" iki.xlsx --sheet "$sheet" "${choices[@]}" 2>sheet.txt ||
    e2e_fail "--sheet $sheet did not import: $(cat sheet.txt)"
  cmp c-csv/zermin/SUBE.dat "s-$sheet/zermin/SUBE.dat" || e2e_fail "--sheet $sheet: another class"
done
! import s-first iki.xlsx "${choices[@]}" 2>first.txt || e2e_fail "the note sheet imported"
grep -qF 'iki.xlsx:1: the header row has no column Ad' first.txt || e2e_fail "$(cat first.txt)"
! import s-none iki.xlsx --sheet Yok 2>none.txt || e2e_fail "a missing sheet imported"
[ "$(cat none.txt)" = 'iki.xlsx: has no sheet "Yok" (its sheets: "Bilgi", "9-A")' ] ||
  e2e_fail "a missing sheet: $(cat none.txt)"

# The class out as a workbook, read back by LibreOffice with the cells'
# types: names and the number as text (its zeros kept), the grades and the
# mean as numbers; the header row in Turkish letters, bold and frozen.
"$gb" --drive-c c-csv --export sube --xlsx --output sube.xlsx 2>xlsx.txt ||
  e2e_fail "--xlsx failed: $(cat xlsx.txt)"
calc --convert-to fods sube.xlsx
[ -s sube.fods ] || e2e_fail "LibreOffice did not open sube.xlsx: $(cat soffice.log)"
cells() {
  python3 - "$1" <<'PY'
import sys
import xml.etree.ElementTree as ET
ns = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
      "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
      "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}
kind = "{%s}value-type" % ns["office"]
value = "{%s}value" % ns["office"]
repeated = "{%s}number-columns-repeated" % ns["table"]
for row in ET.parse(sys.argv[1]).iter("{%s}table-row" % ns["table"]):
    cells = []
    for cell in row.findall("table:table-cell", ns):
        text = "".join("".join(p.itertext()) for p in cell.findall("text:p", ns))
        if cell.get(kind) == "float":
            shown = "n:" + cell.get(value) + "=" + text
        elif cell.get(kind):
            shown = "s:" + text
        else:
            shown = "-"
        cells += [shown] * min(int(cell.get(repeated, "1")), 64)
    while cells and cells[-1] == "-":
        cells.pop()
    if cells:
        print(" ".join(cells))
PY
}
cells sube.fods >sube-cells.txt
cat >sube-want.txt <<'TXT'
s:Ad s:Soyad s:Öğrenci No s:1. Vize s:2. Vize s:Final s:Ortalama
s:AYŞE_NUR s:YıLMAZ s:0012 n:85=85.00 n:0=0.00 n:90=90.00 n:61.5=61.50
s:MEHMET s:KARAOSMAN s:0345 n:70=70.00 n:60=60.00 n:50=50.00 n:59=59.00
s:ŞULE s:ÇAĞLAR s:7 n:100=100.00 n:0=0.00 n:0=0.00 n:30=30.00
TXT
diff sube-want.txt sube-cells.txt || e2e_fail "the workbook's cells are not as written"
python3 - sube.xlsx <<'PY' || e2e_fail "the header row is not bold and frozen"
import sys, zipfile
book = zipfile.ZipFile(sys.argv[1])
sheet = book.read("xl/worksheets/sheet1.xml").decode()
assert 'ySplit="1"' in sheet and 'state="frozen"' in sheet, sheet[:600]
assert "<b/>" in book.read("xl/styles.xml").decode()
PY
# The workbook imports back to the same class.
import c-back sube.xlsx 2>back.txt || e2e_fail "the workbook did not import: $(cat back.txt)"
cmp c-csv/zermin/SUBE.dat c-back/zermin/SUBE.dat || e2e_fail "the workbook gave another class"
# Without weights: the means empty, a note on their header.
rm c-csv/zermin/yuzde1.dat
"$gb" --drive-c c-csv --export sube --xlsx --output bos.xlsx 2>bos.txt || e2e_fail "$(cat bos.txt)"
grep -qF 'class SUBE has no weights record; Ortalama is left empty' bos.txt || e2e_fail "$(cat bos.txt)"
calc --convert-to fods bos.xlsx
cells bos.fods | sed -n 2p | grep -qx 's:AYŞE_NUR s:YıLMAZ s:0012 n:85=85.00 n:0=0.00 n:90=90.00' ||
  e2e_fail "a class without weights: $(cells bos.fods)"
grep -qF 'Ortalama boş bırakıldı' bos.fods || e2e_fail "no note on the mean's header"

# Files that hold no table: one line each, status 1, nothing written.
calc --convert-to pdf okul.csv
convert -size 4x4 xc:white resim.png
python3 - <<'PY'
import zipfile
with zipfile.ZipFile("belge.docx", "w") as z:
    z.writestr("[Content_Types].xml", "<Types/>")
    z.writestr("word/document.xml", "<w:document/>")
with zipfile.ZipFile("arsiv.zip", "w") as z:
    z.write("okul.csv")
PY
check_refused() {
  local file=$1 words=$2
  [ -s "$file" ] || e2e_fail "no $file to try: $(cat soffice.log)"
  ! import "r-$file" "$file" 2>"r-$file.txt" || e2e_fail "$file imported"
  [ "$(wc -l <"r-$file.txt")" = 1 ] || e2e_fail "$file: not one line: $(cat "r-$file.txt")"
  grep -qF "$file: bu bir $words" "r-$file.txt" || e2e_fail "$file: $(cat "r-$file.txt")"
  [ ! -e "r-$file/zermin/SUBE.dat" ] || e2e_fail "$file refused, yet a class file was written"
}
check_refused okul.pdf "PDF belgesi; tabloyu .xlsx ya da .csv olarak kaydedin"
check_refused resim.png "resim (PNG)"
check_refused belge.docx "Word belgesi"
check_refused arsiv.zip "zip arşivi"
echo "workbooks: ok"
