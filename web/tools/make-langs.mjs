// @ts-check
// Writes the reader-interface language files of the installation folder
// (appdata/data/langs/<code>/*.xml). Run after changing the table below.
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const out = path.resolve(here, '../../appdata/data/langs');

// file -> [key, label, en, fr, de, ar, jp]
const FILES = {
  'magazine.xml': [
    ['LNG_LANGUAGE_NAME', 'Language name', 'English', 'Français', 'Deutsch', 'العربية', '日本語'],
    ['LNG_LOADING', 'Loading', 'Loading…', 'Chargement…', 'Wird geladen…', 'جارٍ التحميل…', '読み込み中…'],
    [
      'LNG_PAGE_MISSING',
      'Missing page',
      'This page could not be loaded',
      'Cette page n’a pas pu être chargée',
      'Diese Seite konnte nicht geladen werden',
      'تعذّر تحميل هذه الصفحة',
      'このページを読み込めませんでした',
    ],
    [
      'LNG_BOOK_MISSING',
      'Missing book',
      'The book could not be loaded.',
      'Le livre n’a pas pu être chargé.',
      'Das Buch konnte nicht geladen werden.',
      'تعذّر تحميل الكتاب.',
      'ブックを読み込めませんでした。',
    ],
    [
      'LNG_UNVERIFIED',
      'Unverified edition',
      'Unverified edition',
      'Édition non vérifiée',
      'Nicht geprüfte Ausgabe',
      'نسخة غير موثّقة',
      '未確認の版',
    ],
    ['LNG_PAGE_OF', 'Page counter', '%s / %s', '%s / %s', '%s / %s', '%s / %s', '%s / %s'],
  ],
  'megazine.xml': [
    ['LNG_CLOSE', 'Close', 'Close', 'Fermer', 'Schließen', 'إغلاق', '閉じる'],
    ['LNG_SLIDER', 'Page slider', 'Pages', 'Pages', 'Seiten', 'الصفحات', 'ページ'],
  ],
  'navigationbar.xml': [
    ['LNG_FIRST_PAGE', 'First page', 'First page', 'Première page', 'Erste Seite', 'الصفحة الأولى', '最初のページ'],
    [
      'LNG_PREV_PAGE',
      'Previous page',
      'Previous page',
      'Page précédente',
      'Vorherige Seite',
      'الصفحة السابقة',
      '前のページ',
    ],
    ['LNG_NEXT_PAGE', 'Next page', 'Next page', 'Page suivante', 'Nächste Seite', 'الصفحة التالية', '次のページ'],
    ['LNG_LAST_PAGE', 'Last page', 'Last page', 'Dernière page', 'Letzte Seite', 'الصفحة الأخيرة', '最後のページ'],
    ['LNG_FULLSCREEN', 'Fullscreen', 'Fullscreen', 'Plein écran', 'Vollbild', 'ملء الشاشة', '全画面'],
    [
      'LNG_EXIT_FULLSCREEN',
      'Exit fullscreen',
      'Exit fullscreen',
      'Quitter le plein écran',
      'Vollbild beenden',
      'إنهاء ملء الشاشة',
      '全画面を終了',
    ],
    [
      'LNG_GOTO_PAGE',
      'Go to page',
      'Go to page',
      'Aller à la page',
      'Gehe zu Seite',
      'انتقل إلى الصفحة',
      'ページへ移動',
    ],
    ['LNG_SHARE', 'Share', 'Share', 'Partager', 'Teilen', 'مشاركة', '共有'],
    ['LNG_SHARE_COPY', 'Copy link', 'Copy link', 'Copier le lien', 'Link kopieren', 'نسخ الرابط', 'リンクをコピー'],
    [
      'LNG_SHARE_MAIL',
      'Send by e-mail',
      'Send by e-mail',
      'Envoyer par e-mail',
      'Per E-Mail senden',
      'إرسال بالبريد',
      'メールで送信',
    ],
    ['LNG_DOWNLOAD', 'Download', 'Download', 'Télécharger', 'Herunterladen', 'تنزيل', 'ダウンロード'],
    ['LNG_MUSIC_ON', 'Music on', 'Music on', 'Musique activée', 'Musik an', 'تشغيل الموسيقى', '音楽オン'],
    ['LNG_MUSIC_OFF', 'Music off', 'Music off', 'Musique désactivée', 'Musik aus', 'إيقاف الموسيقى', '音楽オフ'],
    ['LNG_ABOUT', 'About', 'About', 'À propos', 'Über', 'حول', '情報'],
    ['LNG_LANGUAGE', 'Language', 'Language', 'Langue', 'Sprache', 'اللغة', '言語'],
    ['LNG_EXIT', 'Exit', 'Exit', 'Quitter', 'Beenden', 'خروج', '終了'],
  ],
  'bookcase.xml': [['LNG_BOOKCASE', 'Bookcase', 'Bookcase', 'Bibliothèque', 'Bücherregal', 'خزانة الكتب', '本棚']],
  'bookmarks.xml': [
    ['LNG_BOOKMARKS', 'Bookmarks', 'Bookmarks', 'Signets', 'Lesezeichen', 'الإشارات المرجعية', 'ブックマーク'],
    [
      'LNG_ADD_BOOKMARK',
      'Add bookmark',
      'Add bookmark',
      'Ajouter un signet',
      'Lesezeichen hinzufügen',
      'إضافة إشارة',
      'ブックマークを追加',
    ],
    ['LNG_REMOVE_BOOKMARK', 'Remove bookmark', 'Remove', 'Supprimer', 'Entfernen', 'إزالة', '削除'],
  ],
  'thumbnails.xml': [
    ['LNG_THUMBNAILS', 'Thumbnails', 'Thumbnails', 'Miniatures', 'Miniaturen', 'الصور المصغرة', 'サムネイル'],
  ],
  'draw.xml': [
    ['LNG_DRAW', 'Draw', 'Draw', 'Dessiner', 'Zeichnen', 'رسم', '描画'],
    [
      'LNG_DRAW_CLEAR',
      'Clear drawing',
      'Clear drawing',
      'Effacer le dessin',
      'Zeichnung löschen',
      'مسح الرسم',
      '描画を消去',
    ],
  ],
  'toc.xml': [
    [
      'LNG_TOC',
      'Table of contents',
      'Table of contents',
      'Table des matières',
      'Inhaltsverzeichnis',
      'جدول المحتويات',
      '目次',
    ],
  ],
  'printpdf.xml': [
    [
      'LNG_PRINT_ALL',
      'Print all pages',
      'Print all pages',
      'Imprimer toutes les pages',
      'Alle Seiten drucken',
      'طباعة كل الصفحات',
      'すべてのページを印刷',
    ],
  ],
  'search.xml': [
    ['LNG_SEARCH', 'Search', 'Search', 'Rechercher', 'Suchen', 'بحث', '検索'],
    ['LNG_SEARCH_BUTTON', 'Search button', 'Find', 'Chercher', 'Finden', 'ابحث', '検索する'],
    [
      'LNG_SEARCH_NO_RESULT',
      'No result',
      'No page contains this text.',
      'Aucune page ne contient ce texte.',
      'Keine Seite enthält diesen Text.',
      'لا توجد صفحة تحتوي هذا النص.',
      'この語句を含むページはありません。',
    ],
    ['LNG_SEARCH_PAGE', 'Result page', 'Page %s', 'Page %s', 'Seite %s', 'صفحة %s', '%s ページ'],
  ],
  'print.xml': [
    ['LNG_PRINT', 'Print', 'Print', 'Imprimer', 'Drucken', 'طباعة', '印刷'],
    [
      'LNG_PRINT_CURRENT',
      'Print these pages',
      'Print these pages',
      'Imprimer ces pages',
      'Diese Seiten drucken',
      'طباعة هذه الصفحات',
      'このページを印刷',
    ],
  ],
  'zoom.xml': [
    ['LNG_ZOOM_IN', 'Zoom in', 'Zoom in', 'Agrandir', 'Vergrößern', 'تكبير', '拡大'],
    ['LNG_ZOOM_OUT', 'Zoom out', 'Zoom out', 'Réduire', 'Verkleinern', 'تصغير', '縮小'],
    ['LNG_ZOOM_SLIDER', 'Zoom slider', 'Zoom', 'Zoom', 'Zoom', 'التكبير', 'ズーム'],
  ],
  'slideshow.xml': [
    [
      'LNG_PLAY',
      'Play slideshow',
      'Play slideshow',
      'Lancer le diaporama',
      'Diashow starten',
      'تشغيل العرض',
      'スライドショー開始',
    ],
    [
      'LNG_PAUSE',
      'Stop slideshow',
      'Stop slideshow',
      'Arrêter le diaporama',
      'Diashow anhalten',
      'إيقاف العرض',
      'スライドショー停止',
    ],
  ],
  'password.xml': [
    [
      'LNG_PASSWORD_TITLE',
      'Password prompt',
      'This book is protected. Enter the password to read on.',
      'Ce livre est protégé. Saisissez le mot de passe pour continuer.',
      'Dieses Buch ist geschützt. Geben Sie das Passwort ein, um weiterzulesen.',
      'هذا الكتاب محمي. أدخل كلمة المرور للمتابعة.',
      'このブックは保護されています。続きを読むにはパスワードを入力してください。',
    ],
    ['LNG_PASSWORD_BUTTON', 'Open button', 'Open', 'Ouvrir', 'Öffnen', 'فتح', '開く'],
    [
      'LNG_PASSWORD_WRONG',
      'Wrong password',
      'Wrong password.',
      'Mot de passe incorrect.',
      'Falsches Passwort.',
      'كلمة مرور خاطئة.',
      'パスワードが違います。',
    ],
  ],
  'select.xml': [
    [
      'LNG_TEXT_SELECT',
      'Select text',
      'Select text',
      'Sélectionner le texte',
      'Text auswählen',
      'تحديد النص',
      'テキスト選択',
    ],
    [
      'LNG_SELECT_HINT',
      'Text of the pages',
      'The text of these pages:',
      'Le texte de ces pages :',
      'Der Text dieser Seiten:',
      'نص هذه الصفحات:',
      'このページのテキスト:',
    ],
  ],
};

const CODES = ['en', 'fr', 'de', 'ar', 'jp'];
const esc = (s) => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');

for (const [ci, code] of CODES.entries()) {
  const dir = path.join(out, code);
  fs.mkdirSync(dir, { recursive: true });
  for (const [file, rows] of Object.entries(FILES)) {
    const lines = rows.map(
      ([key, label, ...texts]) => `  <text name="${key}" label="${esc(label)}">${esc(texts[ci])}</text>`,
    );
    fs.writeFileSync(
      path.join(dir, file),
      `<?xml version="1.0" encoding="UTF-8"?>\n<language id="${code}">\n${lines.join('\n')}\n</language>\n`,
    );
  }
}
console.log('language files written to', out);
