/*
 * Builds the about page as one self-contained HTML string. A style sheet's @WORD@ placeholders are
 * filled with palette colours in #rrggbb form, and a fixed body follows it. Html takes no input
 * and returns the same text on every call. The style is embedded inline, so the page needs no
 * other file.
 */
#include "about_page.h"

#include "guide_palette.h"

using namespace guide_palette;

namespace {

// HexRgb drops alpha and gives the #rrggbb form CSS takes: kBodyTop (0x3a, 0x40, 0x4b) becomes
// "#3a404b".
QString css(const QColor& c) { return c.name(QColor::HexRgb); }

// Placeholders are plain @WORD@ tokens replaced in Html, so a token without a replace call would
// stay in the CSS as is. At 520 px and below, the definition grid and the tables fall to one
// column, and table cells stack as blocks.
const char* kStyle = R"(
* { box-sizing: border-box; }
html { background: @BOTTOM@; }
body { margin: 0; padding: 18px 22px 28px; font: 13px/1.5 "DejaVu Sans", "Noto Sans", sans-serif;
       color: @TEXT@; background: linear-gradient(@TOP@, @BOTTOM@) fixed; }
h1 { font-size: 22px; margin: 0 0 2px; letter-spacing: 0.5px; }
h1 span { color: @ACCENT@; }
.lead { color: @DIM@; margin: 0 0 14px; }
h2 { font-size: 14px; margin: 20px 0 8px; padding-bottom: 4px; color: @ACCENT@;
     border-bottom: 1px solid @EDGE@; text-transform: uppercase; letter-spacing: 1px; }
p { margin: 6px 0; }
dl { margin: 0; display: grid; grid-template-columns: max-content 1fr; gap: 4px 14px; }
dt { font-weight: bold; white-space: nowrap; }
dd { margin: 0; color: @DIM@; }
code { font: 12px "DejaVu Sans Mono", monospace; color: @TEXT@; background: @INSET@;
       padding: 1px 4px; border-radius: 3px; }
table { border-collapse: collapse; width: 100%; }
td { padding: 5px 8px; vertical-align: top; border-top: 1px solid @EDGE@; }
td:first-child { white-space: nowrap; font-weight: bold; }
.card { background: rgba(255,255,255,0.04); border: 1px solid @EDGE@; border-radius: 8px; padding: 10px 14px; }
.foot { margin-top: 22px; color: @DIM@; font-size: 11px; }
code { overflow-wrap: anywhere; }
/* The guide's own area is small: one column, nothing wider than the page. */
@media (max-width: 520px) {
  body { padding: 12px 12px 20px; font-size: 12px; }
  h1 { font-size: 19px; }
  dl { grid-template-columns: 1fr; gap: 0; }
  dd { margin-bottom: 6px; }
  td { display: block; padding: 2px 4px; border-top: 0; }
  td:first-child { white-space: normal; padding-top: 6px; border-top: 1px solid @EDGE@; }
}
)";

// Raw string of the body markup. Its non-ASCII symbols are written as HTML entities, so the text
// itself stays ASCII.
const char* kBody = R"(
<h1><span>&#9654;</span> Myravia</h1>
<p class="lead">A skinned desktop media player for Linux, built on Qt&nbsp;6 and libmpv.</p>

<div class="card">
<p>One window with one set of transport controls plays local files, streams (http, https and mms
addresses) and MIDI files. Around it stand a media library with playlists, imports and a local search,
this media guide, drawn by Myravia's own movie engine, a docking browser window and a skin system
with a built-in skin.</p>
</div>

<h2>This guide</h2>
<p>You see the local guide because no guide server is set (<code>Options/GuideServer</code>) or the
computer is offline. Its buttons:</p>
<dl>
<dt>Play the sample clip</dt><dd>plays a short test clip (picture and a tone) in the player pane.</dd>
<dt>About Myravia</dt><dd>shows this page inside the guide.</dd>
<dt>Open in the browser</dt><dd>shows this page in the browser window.</dd>
<dt>Media Library</dt><dd>switches to the media library.</dd>
</dl>

<h2>The main window</h2>
<table>
<tr><td>Media Guide</td><td>shows the guide.</td></tr>
<tr><td>Media Player</td><td>shows the player pane with its transport controls: previous, rewind, play,
pause, stop, forward and next, the position bar, the volume and mute, and zoom.</td></tr>
<tr><td>Browser</td><td>shows or hides the browser window, which can float or dock to a corner of the main window.</td></tr>
<tr><td>Media Library</td><td>shows your clips, songs and playlists.</td></tr>
<tr><td>Help, Minimize, Maximize, Close</td><td>the buttons at the top right of the window.</td></tr>
</table>

<h2>Starting the player</h2>
<table>
<tr><td><code>mvplayer</code></td><td>start, or bring the running player to the front</td></tr>
<tr><td><code>mvplayer FILE-OR-ADDRESS</code></td><td>play a file or an http/https/mms address</td></tr>
<tr><td><code>mvplayer /Play FILE</code></td><td>the same, in switch form</td></tr>
<tr><td><code>mvplayer /Uninstall</code></td><td>undo the player's registrations and end</td></tr>
</table>
<p>Only one player runs at a time: a second start hands its file to the running player and ends.
Set <code>Options/OpenNewWindow</code> to 1 to have every start open its own window.</p>

<h2>Where files live</h2>
<table>
<tr><td>Settings</td><td><code>$XDG_CONFIG_HOME/Vantrel Corporation/Myravia Player.ini</code></td></tr>
<tr><td>Library and player-errors log</td><td><code>$XDG_DATA_HOME/Vantrel Corporation/Myravia Player/</code>
(<code>Tree.lst</code>, <code>PLAYER.LOG</code>)</td></tr>
<tr><td>Download cache</td><td><code>$XDG_CACHE_HOME/Vantrel Corporation/Myravia Player/Cache/</code></td></tr>
<tr><td>Skins, guide movies, this page</td><td>the user data folder first, then <code>share/myravia</code> of the installation</td></tr>
</table>
<p>MIDI files play through FluidSynth with the soundfont named by <code>Options/SoundFont</code>, else the
system's default General MIDI soundfont.</p>

<p class="foot">Myravia &middot; Vantrel Corporation</p>
)";

}  // namespace

// QString::replace changes every occurrence and returns the string, so the chain fills each token
// wherever it appears; @EDGE@, for one, appears several times.
QString AboutPage::Html() {
    QString style = QString::fromUtf8(kStyle);
    style.replace(QStringLiteral("@TOP@"), css(kBodyTop))
        .replace(QStringLiteral("@BOTTOM@"), css(kBodyBottom))
        .replace(QStringLiteral("@TEXT@"), css(kText))
        .replace(QStringLiteral("@DIM@"), css(kTextDim))
        .replace(QStringLiteral("@ACCENT@"), css(kAccent))
        .replace(QStringLiteral("@EDGE@"), css(kEdgeLight))
        .replace(QStringLiteral("@INSET@"), css(kInset));
    // Joined in document order: the doctype and head, the filled style, kBody, then the closing
    // tags. The viewport meta lets the @media rule see the guide's real width.
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<meta name=\"viewport\" content=\"width=device-width\">\n<title>About Myravia</title>\n"
               "<style>") +
           style + QStringLiteral("</style>\n</head>\n<body>") + QString::fromUtf8(kBody) +
           QStringLiteral("</body>\n</html>\n");
}
