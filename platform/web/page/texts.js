
// Every text of the page, in Turkish and in English: the page is Turkish
// unless the browser asks for English. A text with parts is a function.
// A number in thousands, as each language writes it: 34.000.000, 34,000,000.
const grouped = (n, mark) => String(n).replace(/\B(?=(\d{3})+$)/g, mark);
const velkoraTexts = {
  tr: {
    fullScreen: 'Tam ekran',
    savePng: 'Ekranı PNG olarak kaydet',
    import: 'Sınıf dosyalarını al',
    fileList: 'sınıf dosyası',
    download: 'İndir',
    csv: 'CSV olarak indir',
    csvTitle: 'seçilen sınıf, tablo olarak (UTF-8 CSV)',
    csvExcel: 'Excel için CSV',
    xlsx: 'Excel için çalışma kitabı',
    xlsxTitle: 'seçilen sınıf, xlsx olarak: öğrenci numarası metin, notlar ve ortalama sayı',
    csvExcelTitle: 'Türkçe ayarlı bir tablo programının sayı ve harf olarak açtığı CSV ' +
                   '(bayt sırası işareti, noktalı virgül, ondalık virgül)',
    restart: 'Yeniden başlat',
    hint: 'Programa yazmak için ekrana tıklayın',
    screen: 'programın ekranı',
    screenInside: 'Tuşlar programa gider; F6 sayfanın düğmelerine geçer.',
    report: 'Rapor',
    reportTitle: 'seçilen sınıfın listesi, sonuçları ve grafikleri, A4 kâğıda basmak için',
    downloadAll: 'Hepsini indir',
    downloadAllTitle: 'C sürücüsünün her dosyası, tek bir zip dosyasında',
    rosterOpen: 'Öğrenci listesi al (CSV, Excel, ODS)',
    takeOver: 'Burada kullan',
    replace: 'Yerine koy',
    keepOld: 'Eskisi kalsın',
    closeSummary: 'Kapat',
    importSummary: 'Alınan dosyalar',
    rosterFile: 'Liste',
    rosterClass: 'Sınıf',
    rosterWeights: 'Yüzdeler',
    weight1: '1. vize yüzdesi',
    weight2: '2. vize yüzdesi',
    weight3: 'final yüzdesi',
    rosterReplace: 'bu adda bir sınıf varsa yerine koy',
    rosterCut: 'uzun adları kes',
    rosterColumns: 'Sütunları seç',
    columnTargets: ['olduğu gibi', 'Adı Soyadı', 'Ad', 'Soyad', 'Öğrenci No', '1. Vize', '2. Vize', 'Final',
                    'alma'],
    rosterImport: 'Al',
    speechKeys: 'Ekran okuyucuyla: Ctrl+F11 bütün ekranı yeniden okur, Shift+F11 yazılan alanı ' +
                'harf harf söyler.',
    echo: 'Yazılan harfleri program da söylesin (ekran okuyucu söylemiyorsa)',
    speechPart: 'Ekran okuyucu için',
    ended: program => `${program} sona erdi`,
    endedWith: (program, status) => `${program} sona erdi (çıkış durumu ${status})`,
    stopped: (program, what) => `${program} durdu: ${what}`,
    storageLoad: error => `C sürücüsü bu tarayıcının deposundan okunamadı (${error}): ` +
                          'sınıf dosyalarını saklamak için indirin',
    storageSave: error => `C sürücüsü bu tarayıcının deposuna yazılamadı (${error}): ` +
                          'sınıf dosyalarını saklamak için indirin',
    noFile: 'dosya seçilmedi',
    exporting: name => `${name} aktarılıyor...`,
    exportFailed: status => `aktarma ${status} çıkış durumuyla bitti`,
    driveEmpty: 'C sürücüsü boş: henüz sınıf yok',
    students: (name, count) => `${name}: ${count} öğrenci`,
    weights: name => `${name}: sınav ağırlıkları`,
    temporaryFile: name => `${name}: geçici dosya`,
    helpTitle: 'Nasıl kullanılır',
    helpKeys: [['F1–F5', 'menüleri açar'], ['← → ↑ ↓', 'seçimi taşır'], ['Enter', 'seçer'],
               ['Esc', 'geri döner (ana menüde programı bitirir)']],
    helpPawn: 'Piyonu fareyle siyah kareden kırmızı kareye sürükleyin; herhangi bir tuş programı bitirir.',
    helpFiles: 'Sınıflar bu tarayıcıda saklanır. “Sınıf dosyalarını al” bir DOS diskinden ya da ' +
               'masaüstü programından .DAT dosyalarını getirir; “İndir” seçilen dosyayı olduğu gibi, ' +
               '“CSV olarak indir” seçilen sınıfı tablo olarak verir.',
    helpFocus: ['F6', 'odağı ekrandan sayfanın düğmelerine taşır (program bu tuşu okumaz); ' +
                'oradan Tab sonraki düğmeye geçer. Ekrana tıklayınca program yine tuşları alır.'],
    helpFullScreen: ['Alt+Enter', 'tam ekran'],
    fonts: 'Programların yazı tipleri Debian’dan: console-data',
    fontsAnd: 've hershey-fonts-data',
    copyright: 'telif',
    licence: 'GNU GPL sürüm 2',
    notice: 'bildirim',
    both: 'İki program',
    // Drive C: the tabs, the imports, the zip, the roster.
    elsewhere: p => `${p} bu tarayıcının başka bir sekmesinde açık. Sınıfları aynı anda tek ` +
                    `sekme tutar: burada kullanırsanız öteki sekme önce kaydedip ${p} programını kapatır.`,
    waitingForOther: p => `Öteki sekmenin kaydedip ${p} programını kapatması bekleniyor...`,
    handedOver: p => `${p} burada kapandı: başka bir sekme devraldı (önce her şey kaydedildi)`,
    imported: names => `alındı: ${names.join(', ')}`,
    nothing: 'hiçbir dosya alınmadı',
    keptList: names => `olduğu gibi kaldı: ${names.join(', ')}`,
    refusedList: names => `alınmadı: ${names.join(', ')}`,
    unseen: 'adında denetim karakteri ya da yön işareti var',
    notDat: 'programın .DAT dosyası değil',
    device: 'bir DOS aygıt adı (CON, PRN, AUX, NUL, COM1-4, LPT1-3, CLOCK$), dosya adı değil',
    long: 'DOS adında .DAT öncesi 1 ile 8 karakter olur',
    temporary: 'bu adı program kendi geçici dosyası için kullanır',
    letters: 'sınıf adında yalnız ad alanının yazdığı harfler olur: A-Z, ç ğ ı ö ş ü, _ ve @',
    badZip: 'bu sayfanın okuyabildiği bir zip dosyası değil',
    tooLarge: bytes => `programın kullanabileceği her sınıftan büyük (${grouped(bytes, '.')} bayt)`,
    importRefused: why => `hiçbir dosya alınmadı: ${why}`,
    importFiles: (n, most) => `bir alışta ${grouped(n, '.')} dosya var, en çok ${grouped(most, '.')} olur`,
    importBytes: (n, most) => `bir alışta açılınca ${grouped(n, '.')} bayt olur, en çok ${grouped(most, '.')} olur`,
    importStudents: (n, most) => `bir alışta ${grouped(n, '.')} öğrenci var, en çok ${grouped(most, '.')} olur`,
    alreadyThere: name => `${name}: aynı dosya zaten var`,
    replaceQuestion: name => `${name} C sürücüsünde başka içerikle var. Yerine konsun mu?`,
    notReplaced: name => `${name}: olduğu gibi kaldı, yerine konmadı`,
    weightsAdded: (c, w) => `${c}: ${w} yüzdeleri eklendi`,
    weightsReplaced: (c, old, w) => `${c}: ${old} yüzdelerinin yerine ${w} kondu`,
    weightsSame: (c, w) => `${c}: ${w} yüzdeleri zaten vardı`,
    weightsKept: n => `öteki ${n} sınıfın yüzdeleri korundu`,
    zipped: (name, n) => `${name}: C sürücüsünden ${n} dosya`,
    noRoster: 'liste dosyası seçilmedi',
    rosterRunning: name => `${name} alınıyor...`,
    rosterDone: (name, cls) => `${name} alındı: ${cls} sınıfı`,
    rosterFailed: (name, status) => `${name} içe aktarılamadı (çıkış durumu ${status})`,
    rosterUnread: name => `${name}: çalışma kitabı okunamadı`,
    taskSilent: 'görevin programı yanıt vermedi',
    // The report to print, in a tab of its own.
    reportNoTab: 'tarayıcı, sayfanın rapor için yeni bir sekme açmasına izin vermedi',
    reportMaking: name => `${name} raporu hazırlanıyor...`,
    reportFailed: status => `rapor ${status} çıkış durumuyla bitti`,
    reportReady: name => `${name} raporu yeni sekmede, basılmaya hazır`,
    // The key strip, the soft keyboard's text and the folded file menu.
    keyStrip: 'Tuşlar',
    keyStripTitle: 'ekranın yanındaki tuş şeridini gösterir ya da gizler',
    highContrast: 'Yüksek karşıtlık (az görenler için; program yeniden başlar)',
    keyStripLabel: 'programın tuşları',
    textEntry: 'programa yazı (ekran klavyesi)',
    softKeyboard: 'ekran klavyesini açar ya da kapatır',
    keyEscape: 'Esc', keyEnter: 'Enter', keySpace: 'boşluk', keyBackspace: 'geri sil',
    keyUp: 'yukarı', keyDown: 'aşağı', keyLeft: 'sol', keyRight: 'sağ',
    keyYes: 'e (evet)', keyNo: 'h (hayır)',
    fileMenu: 'Dosyalar',
    // The student sheets, and the school's heading of both.
    sheets: 'Öğrenci belgeleri',
    sheetsTitle: 'seçilen sınıfın her öğrencisine veli için bir A5 sayfa',
    sheetsMaking: name => `${name} öğrenci belgeleri hazırlanıyor...`,
    sheetsReady: name => `${name} öğrenci belgeleri yeni sekmede, basılmaya hazır`,
    school: 'Okul bilgileri',
    schoolSchool: 'Okul',
    schoolLesson: 'Ders',
    schoolTeacher: 'Öğretmen',
    schoolTerm: 'Dönem',
    schoolHead: 'Bölüm başkanı',
    schoolSave: 'Kaydet',
    schoolSaved: 'okul bilgileri kaydedildi; raporlar ve belgeler bunları başlıkta gösterir',
    schoolOpened: 'Okul bilgileri: okul, ders, öğretmen, dönem ve bölüm başkanı; Kaydet ile saklanır',
  },
  en: {
    fullScreen: 'Full screen',
    savePng: 'Save screen as PNG',
    import: 'Import class files',
    fileList: 'class file',
    download: 'Download',
    csv: 'Download as CSV',
    csvTitle: 'the chosen class as a spreadsheet (UTF-8 CSV)',
    csvExcel: 'CSV for Excel',
    xlsx: 'Workbook for Excel',
    xlsxTitle: 'the chosen class as xlsx: the student number as text, the grades and mean as numbers',
    csvExcelTitle: 'what spreadsheets in a Turkish locale open as numbers and letters ' +
                   '(byte-order mark, semicolons, decimal comma)',
    restart: 'Start again',
    hint: 'Click the screen to type into the program',
    screen: 'the program\'s screen',
    screenInside: 'The keys go to the program; F6 moves to the page\'s buttons.',
    report: 'Report',
    reportTitle: 'the chosen class\'s list, figures and charts, to print on A4',
    downloadAll: 'Download all',
    downloadAllTitle: 'every file of drive C as one zip file',
    rosterOpen: 'Import roster (CSV, Excel, ODS)',
    takeOver: 'Use it here',
    replace: 'Replace',
    keepOld: 'Keep the old one',
    closeSummary: 'Close',
    importSummary: 'What the import took',
    rosterFile: 'Roster',
    rosterClass: 'Class',
    rosterWeights: 'Weights',
    weight1: 'weight 1',
    weight2: 'weight 2',
    weight3: 'weight 3',
    rosterReplace: 'replace a class of that name',
    rosterCut: 'cut long names',
    rosterColumns: 'Choose the columns',
    columnTargets: ['as it is', 'Whole name', 'Ad', 'Soyad', 'Student number', 'Vize 1', 'Vize 2', 'Final',
                    'leave out'],
    rosterImport: 'Import',
    speechKeys: 'With a screen reader: Ctrl+F11 reads the whole screen again, Shift+F11 spells ' +
                'the field being typed into.',
    echo: 'The program says the typed letters too (when the screen reader does not)',
    speechPart: 'For a screen reader',
    ended: program => `${program} ended`,
    endedWith: (program, status) => `${program} ended (status ${status})`,
    stopped: (program, what) => `${program} stopped: ${what}`,
    storageLoad: error => `drive C could not be loaded from this browser's storage (${error}): ` +
                          'download the class files to keep them',
    storageSave: error => `drive C could not be saved in this browser's storage (${error}): ` +
                          'download the class files to keep them',
    noFile: 'no file chosen',
    exporting: name => `exporting ${name}...`,
    exportFailed: status => `the export ended with status ${status}`,
    driveEmpty: 'drive C is empty: no classes yet',
    students: (name, count) => `${name}: ${count} ${count === 1 ? 'student' : 'students'}`,
    weights: name => `${name}: exam weights`,
    temporaryFile: name => `${name}: temporary file`,
    helpTitle: 'How to use it',
    helpKeys: [['F1–F5', 'open the menus'], ['← → ↑ ↓', 'move'], ['Enter', 'chooses'],
               ['Esc', 'goes back (in the main menu it ends the program)']],
    helpPawn: 'Drag the pawn with the mouse from the black square onto the red one; any key ends it.',
    helpFiles: 'The classes stay in this browser. “Import class files” brings .DAT files from a DOS ' +
               'disk or the desktop program; “Download” gives back the chosen file as it is, ' +
               '“Download as CSV” the chosen class as a spreadsheet.',
    helpFocus: ['F6', 'moves the focus from the screen to the page\'s buttons (the program never ' +
                'reads this key); Tab goes on from there. A click on the screen gives it the keys again.'],
    helpFullScreen: ['Alt+Enter', 'full screen'],
    fonts: 'The programs\' fonts come from Debian: console-data',
    fontsAnd: 'and hershey-fonts-data',
    copyright: 'copyright',
    licence: 'GNU GPL version 2',
    notice: 'notice',
    both: 'Both programs',
    // Drive C: the tabs, the imports, the zip, the roster.
    elsewhere: p => `${p} is open in another tab of this browser. One tab at a time keeps ` +
                    `its classes: use it here, and the other tab saves and closes ${p} first.`,
    waitingForOther: p => `Waiting for the other tab to save and close ${p}...`,
    handedOver: p => `${p} ended here: another tab took it over (everything was saved first)`,
    imported: names => `imported: ${names.join(', ')}`,
    nothing: 'nothing imported',
    keptList: names => `kept as they were: ${names.join(', ')}`,
    refusedList: names => `refused: ${names.join(', ')}`,
    unseen: 'the name has control characters or direction marks',
    notDat: 'not a .DAT file of the program',
    device: 'a device name of DOS (CON, PRN, AUX, NUL, COM1-4, LPT1-3, CLOCK$), not a file name',
    long: 'a DOS name has 1 to 8 characters before .DAT',
    temporary: 'the program keeps this name for its temporary file',
    letters: 'a class name has only letters the name field types: A-Z, ç ğ ı ö ş ü, _ and @',
    badZip: 'not a zip file this page can read',
    tooLarge: bytes => `larger than any class the program can use (${grouped(bytes, ',')} bytes)`,
    importRefused: why => `nothing imported: ${why}`,
    importFiles: (n, most) => `${grouped(n, ',')} files in one import, at most ${grouped(most, ',')}`,
    importBytes: (n, most) => `${grouped(n, ',')} bytes unpacked in one import, at most ${grouped(most, ',')}`,
    importStudents: (n, most) => `${grouped(n, ',')} students in one import, at most ${grouped(most, ',')}`,
    alreadyThere: name => `${name}: the same file is already there`,
    replaceQuestion: name => `${name} is already on drive C with other content. Replace it?`,
    notReplaced: name => `${name}: kept as it was, not replaced`,
    weightsAdded: (c, w) => `${c}: weights ${w} added`,
    weightsReplaced: (c, old, w) => `${c}: weights ${old} replaced by ${w}`,
    weightsSame: (c, w) => `${c}: weights ${w} already there`,
    weightsKept: n => `weights of ${n} other class${n === 1 ? '' : 'es'} kept`,
    zipped: (name, n) => `${name}: ${n} file${n === 1 ? '' : 's'} of drive C`,
    noRoster: 'no roster file chosen',
    rosterRunning: name => `importing ${name}...`,
    rosterDone: (name, cls) => `${name} imported into class ${cls}`,
    rosterFailed: (name, status) => `${name} not imported (status ${status})`,
    rosterUnread: name => `${name}: the workbook could not be read`,
    taskSilent: 'the program of the task did not answer',
    // The report to print, in a tab of its own.
    reportNoTab: 'the browser did not let the page open a tab for the report',
    reportMaking: name => `making the report of ${name}...`,
    reportFailed: status => `the report ended with status ${status}`,
    reportReady: name => `the report of ${name} is in a new tab, ready to print`,
    // The key strip, the soft keyboard's text and the folded file menu.
    keyStrip: 'Keys',
    keyStripTitle: 'shows or hides the strip of keys beside the screen',
    highContrast: 'High contrast (for low vision; the program starts again)',
    keyStripLabel: 'the program\'s keys',
    textEntry: 'text for the program (on-screen keyboard)',
    softKeyboard: 'opens or closes the on-screen keyboard',
    keyEscape: 'Esc', keyEnter: 'Enter', keySpace: 'space', keyBackspace: 'backspace',
    keyUp: 'up', keyDown: 'down', keyLeft: 'left', keyRight: 'right',
    keyYes: 'e (yes, evet)', keyNo: 'h (no, hayır)',
    fileMenu: 'Files',
    // The student sheets, and the school's heading of both.
    sheets: 'Student sheets',
    sheetsTitle: 'an A5 page for the parents of each student of the chosen class',
    sheetsMaking: name => `making the student sheets of ${name}...`,
    sheetsReady: name => `the student sheets of ${name} are in a new tab, ready to print`,
    school: 'School',
    schoolSchool: 'School',
    schoolLesson: 'Lesson',
    schoolTeacher: 'Teacher',
    schoolTerm: 'Term',
    schoolHead: 'Head of department',
    schoolSave: 'Save',
    schoolSaved: 'the school\'s details are saved; the reports and sheets show them in their heading',
    schoolOpened: 'School: school, lesson, teacher, term and head of department; Save keeps them',
  },
};
const velkoraLanguage = /^en\b/i.test(navigator.language || '') ? 'en' : 'tr';
// A text of the page in its language, with its parts filled in.
function velkoraText(key, ...parts) {
  const text = velkoraTexts[velkoraLanguage][key];
  return typeof text === 'function' ? text(...parts) : text;
}

// Short for the texts, in every part of the page.
const t = velkoraText;

// ---- The programs' own messages ------------------------------------------
// A task's lines come in English (the web build has no gettext); a Turkish
// page shows them as the desktop does under a Turkish locale, from the
// table made of po/tr.po (programMessages). A message may follow a name
// and ": " ("roster.csv:3: ...", the program's "gradebook: "), or end a
// line after a column's name ("AD is empty"): the shortest such tail that
// is a message is translated, what is before it kept. A line with no
// message in the table is shown as it is.
const programPatterns = programMessages.patterns.map(([source, text]) => ({
  pattern: new RegExp(source), text}));
// The translation of the whole of text, its %s parts carried over in
// order, or null.
function messageIn(text) {
  if (Object.hasOwn(programMessages.exact, text)) return programMessages.exact[text];
  for (const entry of programPatterns) {
    const parts = entry.pattern.exec(text);
    if (parts) {
      let next = 1;
      return entry.text.replace(/%s/g, () => parts[next++]);
    }
  }
  return null;
}
// Where a tail may start: the line's start and after each ": " (shortest
// tail first), then after each space (for a whole message only).
function tailsOf(line, mark) {
  const starts = [];
  for (let at = line.indexOf(mark); at >= 0; at = line.indexOf(mark, at + 1)) {
    starts.push(at + mark.length);
  }
  return starts;
}
function programLine(line) {
  if (velkoraLanguage !== 'tr') return line;
  for (const start of [0, ...tailsOf(line, ': ')].reverse()) {
    const message = messageIn(line.slice(start));
    if (message !== null) return line.slice(0, start) + message;
  }
  for (const start of tailsOf(line, ' ')) {
    const tail = line.slice(start);
    if (Object.hasOwn(programMessages.exact, tail)) return line.slice(0, start) + programMessages.exact[tail];
  }
  return line;
}
const programLines = lines => lines.map(programLine);
