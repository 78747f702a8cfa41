# The CSV files in a real spreadsheet (LibreOffice, headless): the --excel
# export opens in a Turkish locale as numbers and names, with the encoding
# left for LibreOffice to find; and the rosters it saves from it, in UTF-8,
# in Windows-1254 and in UTF-16, import back to the same class file.
#   bash spreadsheet.sh BUILD_DIR
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
build=$(cd "${1:?usage: spreadsheet.sh BUILD_DIR}" && pwd)
gb="$build/gradebook"
[ -x "$gb" ] || e2e_fail "$gb is not built"
e2e_need soffice python3
cd "$E2E_TMP"

# A profile of its own, so that parallel runs never share one.
calc() { soffice -env:UserInstallation="file://$E2E_TMP/profile" --headless "$@" >>soffice.log 2>&1; }

printf '%s\r\n' 'Ad,Soyad,Ogr No,Vize 1,Vize 2,Final' \
  $'\xc5\x9fule,\xc3\x87a\xc4\x9flar,1234567,70,64,80' $'I\xc5\x9f\xc4\xb1k,@Ali,12,,100,0' >roster.csv
"$gb" --drive-c c --import roster.csv --class tarih --weights 30,30,40
"$gb" --drive-c c --export tarih --excel --output tarih.csv

# Semicolons, quotes, no character set named (the byte-order mark tells it),
# Turkish (1055) for the numbers.
calc --infilter="CSV:59,34,,1,,1055" --convert-to fods tarih.csv
[ -s tarih.fods ] || e2e_fail "LibreOffice made nothing: $(cat soffice.log)"
python3 - tarih.fods >cells.txt <<'PY'
import sys
import xml.etree.ElementTree as ET
ns = {"table": "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
      "office": "urn:oasis:names:tc:opendocument:xmlns:office:1.0",
      "text": "urn:oasis:names:tc:opendocument:xmlns:text:1.0"}
kind = "{%s}value-type" % ns["office"]
value = "{%s}value" % ns["office"]
for row in ET.parse(sys.argv[1]).iter("{%s}table-row" % ns["table"]):
    cells = []
    for cell in row.findall("table:table-cell", ns):
        text = "".join("".join(p.itertext()) for p in cell.findall("text:p", ns))
        if cell.get(kind) == "float":
            cells.append("n:" + cell.get(value))
        elif cell.get(kind):
            cells.append("s:" + text)
    if cells:
        print(" ".join(cells))
PY
cat >want.txt <<'TXT'
s:Ad s:Soyad s:Ogr No s:Vize 1 s:Vize 2 s:Final s:Ortalama
s:ŞULE s:ÇAĞLAR n:1234567 n:70 n:64 n:80 n:72.2
s:IŞıK s:'@ALI n:12 n:0 n:100 n:0 n:30
TXT
diff want.txt cells.txt || e2e_fail "the export did not open as numbers and names"

# Saved back as CSV with semicolons: UTF-8 (76) and Windows-1254 (36); and
# as "Unicode text": UTF-16 (65535) with tabs (9).
for options in 59,34,76 59,34,36 9,34,65535; do
  charset=${options##*,}
  mkdir "saved-$charset"
  calc --convert-to "csv:Text - txt - csv (StarCalc):$options" --outdir "saved-$charset" \
    tarih.fods
  "$gb" --drive-c "c-$charset" --import "saved-$charset/tarih.csv" --class tarih \
    --weights 30,30,40 2>"import-$charset.txt" ||
    e2e_fail "the roster saved in $charset did not import: $(cat "import-$charset.txt")"
  cmp c/zermin/TARIH.dat "c-$charset/zermin/TARIH.dat" ||
    e2e_fail "the roster saved in $charset gave another class file"
done
grep -qF 'is not UTF-8: read as Windows-1254' import-36.txt || e2e_fail "no note for Windows-1254"
grep -qF 'is UTF-16 (little-endian): read as such' import-65535.txt || e2e_fail "no note for UTF-16"
echo "spreadsheet: ok"
