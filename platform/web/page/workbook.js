// The workbook of a class, as the desktop's --export --xlsx writes it with
// libxlsxwriter: its few XML parts written here and zipped by fflate. The
// header row is bold and frozen (it stays in view), the student numbers and
// names are text, grades and the mean numbers shown with two decimals, each
// column as wide as its widest text and two more, and the mean's header may
// carry a note (a cell comment, with the drawing Excel shows it by).

// The program's answer to --export CLASS --xlsx --output -: CSV lines of the
// column types (s, n), the headers, the note (or an empty line) and then
// the students. Fields are quoted where they hold a comma, a quote or a line
// break, a quote inside doubled.
function csvRows(text) {
  const rows = [];
  let row = [], field = '', quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c !== '"') field += c;
      else if (text[i + 1] === '"') field += text[++i];
      else quoted = false;
    } else if (c === '"') {
      quoted = true;
    } else if (c === ',') {
      row.push(field);
      field = '';
    } else if (c === '\n') {
      row.push(field.replace(/\r$/, ''));
      rows.push(row);
      row = [];
      field = '';
    } else {
      field += c;
    }
  }
  if (field !== '' || row.length) rows.push([...row, field]);
  return rows;
}
function workbookCells(text) {
  const rows = csvRows(text);
  return {types: rows[0], headers: rows[1], note: (rows[2] || [])[0] || '', students: rows.slice(3)};
}

const XML_HEAD = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n';
const SHEET_NS = 'http://schemas.openxmlformats.org/spreadsheetml/2006/main';
const REL_NS = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships';
const PACKAGE_RELS = 'http://schemas.openxmlformats.org/package/2006/relationships';
const escapeXml = text => String(text).replace(/[&<>"]/g, c => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'}[c]))
                                      .replace(/[\u0000-\u0008\u000b\u000c\u000e-\u001f]/g, '');
// A1, B1, ... for column c (from 0), row r (from 1).
const cellName = (c, r) => {
  let letters = '';
  for (let n = c + 1; n > 0; n = Math.floor((n - 1) / 26)) letters = String.fromCharCode(65 + (n - 1) % 26) + letters;
  return `${letters}${r}`;
};
function relationships(list) {
  return XML_HEAD + `<Relationships xmlns="${PACKAGE_RELS}">` +
         list.map(([id, type, target]) => `<Relationship Id="${id}" Type="${REL_NS}/${type}" Target="${target}"/>`).join('') +
         '</Relationships>';
}

// The styles: 0 plain, 1 bold (the header), 2 a number with two decimals;
// with a note, its font too.
const FONT = '<sz val="11"/><color theme="1"/><name val="Calibri"/><family val="2"/><scheme val="minor"/>';
const NOTE_FONT = '<font><sz val="8"/><color indexed="81"/><name val="Tahoma"/><family val="2"/></font>';
const stylesXml = note => XML_HEAD + `<styleSheet xmlns="${SHEET_NS}">` +
  '<numFmts count="1"><numFmt numFmtId="164" formatCode="0.00"/></numFmts>' +
  `<fonts count="${note ? 3 : 2}"><font>${FONT}</font><font><b/>${FONT}</font>${note ? NOTE_FONT : ''}</fonts>` +
  '<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>' +
  '<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>' +
  '<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>' +
  '<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>' +
  '<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>' +
  '<xf numFmtId="164" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/></cellXfs>' +
  '<cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>' +
  '<dxfs count="0"/><tableStyles count="0" defaultTableStyle="TableStyleMedium9" defaultPivotStyle="PivotStyleLight16"/>' +
  '</styleSheet>';
const HEADER_STYLE = 1, HUNDREDTHS_STYLE = 2;

// A column's width as Excel keeps it for a width in characters of the
// default font (7 pixels a digit, 5 of padding), as libxlsxwriter writes it.
const excelWidth = characters => Math.trunc((characters * 7 + 5) / 7 * 256) / 256;
const pixelWidth = characters => Math.trunc(characters * 7 + 0.5) + 5;
function columnWidths({types, headers, students}) {
  const chars = text => [...text].length;
  return headers.map((header, c) => 2 + Math.max(chars(header), ...students.map(
      row => (row[c] === undefined || row[c] === '' ? 0 : types[c] === 'n' ? chars('100.00') : chars(row[c])))));
}
function textCell(at, text, style) {
  const s = style ? ` s="${style}"` : '';
  return `<c r="${at}"${s} t="inlineStr"><is><t>${escapeXml(text)}</t></is></c>`;
}
function sheetRow(r, cells) {
  return `<row r="${r}">${cells.join('')}</row>`;
}
function studentRow(types, row, r) {
  return sheetRow(r, row.flatMap((text, c) => {
    if (text === '') return [];
    const at = cellName(c, r);
    return types[c] === 'n' ? [`<c r="${at}" s="${HUNDREDTHS_STYLE}"><v>${Number(text)}</v></c>`]
                            : [textCell(at, text, 0)];
  }));
}
// (Each part takes its cells by name: the build's minifier drops a
// destructuring declaration.)
function sheetXml(cells) {
  const headers = cells.headers, students = cells.students;
  const last = cellName(headers.length - 1, students.length + 1);
  const cols = columnWidths(cells).map(
      (w, c) => `<col min="${c + 1}" max="${c + 1}" width="${excelWidth(w)}" customWidth="1"/>`);
  const rows = [sheetRow(1, headers.map((h, c) => textCell(cellName(c, 1), h, HEADER_STYLE))),
                ...students.map((row, i) => studentRow(cells.types, row, i + 2))];
  return XML_HEAD + `<worksheet xmlns="${SHEET_NS}" xmlns:r="${REL_NS}">` +
         `<dimension ref="A1:${last}"/>` +
         '<sheetViews><sheetView tabSelected="1" workbookViewId="0">' +
         '<pane ySplit="1" topLeftCell="A2" activePane="bottomLeft" state="frozen"/>' +
         '<selection pane="bottomLeft"/></sheetView></sheetViews>' +
         '<sheetFormatPr defaultRowHeight="15"/>' +
         `<cols>${cols.join('')}</cols>` +
         `<sheetData>${rows.join('')}</sheetData>` +
         '<pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/>' +
         (cells.note ? '<legacyDrawing r:id="rId1"/>' : '') + '</worksheet>';
}

// The note on the header cell `at`: the comment, and the drawing of its
// box that Excel shows when the pointer is on the cell, beside it (15
// pixels into the next column, 2 down), 96 by 55.5 points.
function commentXml(at, note) {
  return XML_HEAD + `<comments xmlns="${SHEET_NS}"><authors><author></author></authors><commentList>` +
         `<comment ref="${at}" authorId="0"><text><r><rPr><sz val="8"/><color indexed="81"/>` +
         '<rFont val="Tahoma"/><family val="2"/></rPr>' +
         `<t>${escapeXml(note)}</t></r></text></comment></commentList></comments>`;
}
function noteDrawing(c, widths) {
  const left = widths.slice(0, c + 1).reduce((sum, w) => sum + pixelWidth(w), 15) * 0.75;
  return '<xml xmlns:v="urn:schemas-microsoft-com:vml" xmlns:o="urn:schemas-microsoft-com:office:office" ' +
         'xmlns:x="urn:schemas-microsoft-com:office:excel">' +
         '<o:shapelayout v:ext="edit"><o:idmap v:ext="edit" data="1"/></o:shapelayout>' +
         '<v:shapetype id="_x0000_t202" coordsize="21600,21600" o:spt="202" path="m,l,21600r21600,l21600,xe">' +
         '<v:stroke joinstyle="miter"/><v:path gradientshapeok="t" o:connecttype="rect"/></v:shapetype>' +
         '<v:shape id="_x0000_s1025" type="#_x0000_t202" style="position:absolute;' +
         `margin-left:${left}pt;margin-top:1.5pt;width:96pt;height:55.5pt;z-index:1;visibility:hidden" ` +
         'fillcolor="#ffffe1" o:insetmode="auto">' +
         '<v:fill color2="#ffffe1"/><v:shadow on="t" color="black" obscured="t"/>' +
         '<v:path o:connecttype="none"/><v:textbox style="mso-direction-alt:auto"><div style="text-align:left"></div></v:textbox>' +
         `<x:ClientData ObjectType="Note"><x:MoveWithCells/><x:SizeWithCells/>` +
         `<x:Anchor>${c + 1}, 15, 0, 2, ${c + 3}, 15, 3, 16</x:Anchor>` +
         `<x:AutoFill>False</x:AutoFill><x:Row>0</x:Row><x:Column>${c}</x:Column></x:ClientData>` +
         '</v:shape></xml>';
}

// A sheet's name as Excel takes it, or Sheet1 for one it refuses, as the
// desktop falls back to.
const sheetNameOf = name => (!name || name.length > 31 || /[[\]:*?/\\]/.test(name) || /^'|'$/.test(name)
                             ? 'Sheet1' : name);
// The workbook's bytes: one sheet, named `sheetName`, of the cells.
function workbookBytes(cells, sheetName) {
  const note = cells.note;
  const overrides = [['/xl/workbook.xml', 'sheet.main'], ['/xl/worksheets/sheet1.xml', 'worksheet'],
                 ['/xl/styles.xml', 'styles'], ...(note ? [['/xl/comments1.xml', 'comments']] : [])];
  const contentTypes = XML_HEAD +
      '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">' +
      '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>' +
      '<Default Extension="xml" ContentType="application/xml"/>' +
      '<Default Extension="vml" ContentType="application/vnd.openxmlformats-officedocument.vmlDrawing"/>' +
      overrides.map(([part, type]) => `<Override PartName="${part}" ContentType="application/vnd.openxmlformats-` +
                                  `officedocument.spreadsheetml.${type}+xml"/>`).join('') +
      '</Types>';
  const workbook = XML_HEAD + `<workbook xmlns="${SHEET_NS}" xmlns:r="${REL_NS}">` +
      '<bookViews><workbookView/></bookViews>' +
      `<sheets><sheet name="${escapeXml(sheetNameOf(sheetName))}" sheetId="1" r:id="rId1"/></sheets></workbook>`;
  const text = s => fflate.strToU8(s);
  const parts = {
    '[Content_Types].xml': text(contentTypes),
    '_rels/.rels': text(relationships([['rId1', 'officeDocument', 'xl/workbook.xml']])),
    'xl/workbook.xml': text(workbook),
    'xl/_rels/workbook.xml.rels': text(relationships([['rId1', 'worksheet', 'worksheets/sheet1.xml'],
                                                      ['rId2', 'styles', 'styles.xml']])),
    'xl/styles.xml': text(stylesXml(note)),
    'xl/worksheets/sheet1.xml': text(sheetXml(cells)),
  };
  if (note) {
    const column = cells.headers.length - 1;
    parts['xl/worksheets/_rels/sheet1.xml.rels'] = text(relationships(
        [['rId1', 'vmlDrawing', '../drawings/vmlDrawing1.vml'], ['rId2', 'comments', '../comments1.xml']]));
    parts['xl/comments1.xml'] = text(commentXml(cellName(column, 1), note));
    parts['xl/drawings/vmlDrawing1.vml'] = text(noteDrawing(column, columnWidths(cells)));
  }
  return fflate.zipSync(parts, {level: 6});
}
