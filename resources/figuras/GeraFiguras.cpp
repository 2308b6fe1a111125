// Draws the window's pictures: the two header pictures, the button pictures (normal and disabled) and
// the square icon of the menus and the window (48, 128 and 256 pixels).
// Run once when the artwork changes; the PNG files are kept in this folder:
//   cmake --build BUILD --target kelvora_gera_figuras && QT_QPA_PLATFORM=offscreen
//   BUILD/src/app/kelvora_gera_figuras resources/figuras

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

const QColor kTurquesa(0x1a, 0x9c, 0x9c);
const QColor kTurquesaClara(0x5f, 0xc9, 0xc4);
const QColor kCinza(0x5c, 0x64, 0x6b);
const QColor kCinzaClaro(0xb8, 0xbf, 0xc4);

// The fill is needed because a new QImage holds uninitialised pixels; what the drawing leaves
// uncovered stays transparent.
QImage Tela(int largura, int altura) {
    QImage img(largura, altura, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Paints the body first and the lid over its open top, then the rings. The rims are ellipses 22%
// of the height: a cylinder 46 high gets rims of 10.12.
void Cilindro(QPainter& p, QRectF r, const QColor& cor) {
    const qreal tampa = r.height() * 0.22;
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, cor.lighter(130));
    g.setColorAt(1, cor.darker(120));
    QPainterPath corpo;
    corpo.moveTo(r.left(), r.top() + tampa / 2);
    corpo.lineTo(r.left(), r.bottom() - tampa / 2);
    // Starts at the left (180 degrees) and sweeps 180 counter-clockwise through the bottom to the
    // right side, where the next line climbs. A negative sweep would bulge upwards into the body.
    corpo.arcTo(QRectF(r.left(), r.bottom() - tampa, r.width(), tampa), 180, 180);
    corpo.lineTo(r.right(), r.top() + tampa / 2);
    corpo.closeSubpath();
    p.setPen(QPen(cor.darker(150), 1));
    p.setBrush(g);
    p.drawPath(corpo);
    p.setBrush(cor.lighter(150));
    p.drawEllipse(QRectF(r.left(), r.top(), r.width(), tampa));
    // two rings
    p.setBrush(Qt::NoBrush);
    // The rings split the distance between the centres of the two rims into thirds. For a top of
    // 12 and a height of 46, they are centred at about 29.02 and 40.98. drawArc counts in
    // sixteenths of a degree, hence the factor 16 that arcTo above does without.
    for (int i = 1; i <= 2; ++i) {
        const qreal y = r.top() + tampa / 2 + (r.height() - tampa) * i / 3.0;
        p.drawArc(QRectF(r.left(), y - tampa / 2, r.width(), tampa), 180 * 16, 180 * 16);
    }
}

// The badge with a K made of strokes, 46 pixels square, its top left corner at Canto.
void Insignia(QPainter& p, QPointF canto) {
    // The caller gets its origin, pen and brush back at restore, so it can go on drawing in its
    // own coordinates.
    p.save();
    p.translate(canto);
    QLinearGradient g(0, -2, 0, 50);
    g.setColorAt(0, kTurquesaClara);
    g.setColorAt(1, kTurquesa);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(0, 0, 46, 46), 10, 10);
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(14, 10), QPointF(14, 36));
    // Both arms end at (17, 23), and the round caps of the 6-pixel pen merge them there with the
    // stem at x = 14.
    p.drawLine(QPointF(32, 10), QPointF(17, 23));
    p.drawLine(QPointF(17, 23), QPointF(33, 36));
    p.restore();
}

// The badge covers x from 4 to 50, so the texts start at 54 and 55, clear of it.
QImage Logo() {
    QImage img = Tela(137, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Insignia(p, QPointF(4, 8));
    QFont f(QStringLiteral("DejaVu Sans"));
    // A size in pixels keeps the text in proportion to the fixed image whatever the screen's
    // resolution; a size in points would vary with it.
    f.setPixelSize(17);
    f.setBold(true);
    p.setFont(f);
    p.setPen(kCinza);
    p.drawText(QRectF(54, 12, 83, 22), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Kelvora"));
    f.setPixelSize(10);
    f.setBold(false);
    // The painter keeps its own copy of the font, so changes to f take effect only through another
    // setFont.
    p.setFont(f);
    p.setPen(kTurquesa);
    p.drawText(QRectF(55, 33, 83, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("conversor"));
    p.setPen(QPen(kTurquesaClara, 2));
    p.drawLine(QPointF(55, 50), QPointF(128, 50));
    return img;
}

// The logo's badge alone, filling a square of Lado pixels: a K that reads at a menu's size.
QImage Icone(int lado) {
    QImage img = Tela(lado, lado);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawing is done in a 48-unit square at every size: the 46-unit badge at (1, 1) leaves a
    // margin of one unit on each side. For 256 pixels the factor is about 5.33, and the shapes are
    // drawn at that size rather than enlarged from a smaller picture.
    p.scale(lado / 48.0, lado / 48.0);
    Insignia(p, QPointF(1, 1));
    return img;
}

// The cylinders span x from 8 to 42 and from 88 to 122, and the arrow fills 48 to 84 between them.
// Its tip at y = 35 lies at their mid-height, 12 + 46 / 2; moving one shape means moving the
// others.
QImage Comp() {
    QImage img = Tela(132, 71);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    Cilindro(p, QRectF(8, 12, 34, 46), kCinzaClaro.darker(110));
    Cilindro(p, QRectF(88, 12, 34, 46), kTurquesa);
    // arrow from the origin to the destination
    QPainterPath seta;
    seta.moveTo(48, 30);
    seta.lineTo(70, 30);
    seta.lineTo(70, 22);
    seta.lineTo(84, 35);
    seta.lineTo(70, 48);
    seta.lineTo(70, 40);
    seta.lineTo(48, 40);
    seta.closeSubpath();
    p.setPen(QPen(kTurquesa.darker(140), 1));
    p.setBrush(kTurquesaClara);
    p.drawPath(seta);
    return img;
}

// Most corners lie on half pixels so that the 1-pixel outline covers whole pixels and stays sharp
// under antialiasing.
QImage Abrir() {
    QImage img = Tela(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8a, 0x6d, 0x1f), 1));
    p.setBrush(QColor(0xf2, 0xc9, 0x4c));
    QPainterPath pasta;
    pasta.moveTo(1.5, 3.5);
    pasta.lineTo(6, 3.5);
    pasta.lineTo(7.5, 5);
    pasta.lineTo(13.5, 5);
    pasta.lineTo(13.5, 13.5);
    pasta.lineTo(1.5, 13.5);
    pasta.closeSubpath();
    p.drawPath(pasta);
    // The front flap is painted after the back and covers its lower part; the outline pen is still
    // the one set above.
    p.setBrush(QColor(0xf8, 0xdc, 0x7a));
    QPainterPath frente;
    frente.moveTo(3.5, 7.5);
    frente.lineTo(15, 7.5);
    frente.lineTo(13.5, 13.5);
    frente.lineTo(1.5, 13.5);
    frente.closeSubpath();
    p.drawPath(frente);
    return img;
}

QImage Converter() {
    QImage img = Tela(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kTurquesa, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The arcs run from 30 to 180 degrees and from 210 to 360, leaving two gaps of 30 degrees for
    // the arrow heads.
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 150 * 16);
    p.drawArc(QRectF(2.5, 2.5, 11, 11), 210 * 16, 150 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kTurquesa.darker(120));
    // The second head is the first turned half a circle about the centre (8, 8): (15, 4.5) becomes
    // (1, 11.5). Change them together.
    p.drawPolygon(QPolygonF({QPointF(10.5, 1), QPointF(15, 4.5), QPointF(10, 7)}));
    p.drawPolygon(QPolygonF({QPointF(5.5, 15), QPointF(1, 11.5), QPointF(6, 9)}));
    return img;
}

QImage Sair() {
    QImage img = Tela(16, 16);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kCinza, 1));
    p.setBrush(kCinzaClaro);
    // The door goes first, because the arrow starts inside it at x = 7 and crosses its right edge
    // at 9.5.
    p.drawRect(QRectF(2.5, 1.5, 7, 13));
    p.setPen(QPen(QColor(0xb0, 0x30, 0x30), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(7, 8), QPointF(14, 8));
    p.drawLine(QPointF(11.5, 5.5), QPointF(14, 8));
    p.drawLine(QPointF(11.5, 10.5), QPointF(14, 8));
    return img;
}

// The tick of a ticked box: white on the box's turquoise face, drawn for the style sheet.
QImage Marca() {
    QImage img = Tela(11, 11);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // One path instead of two lines lets the round join shape the corner of the tick.
    QPainterPath tique;
    tique.moveTo(1.8, 5.8);
    tique.lineTo(4.4, 8.4);
    tique.lineTo(9.2, 2.6);
    p.drawPath(tique);
    return img;
}

// The disabled state: grey and faded.
QImage Desabilitada(const QImage& normal) {
    // The pixels written below carry plain colour beside alpha, so the premultiplied format must
    // go first: there a grey of 150 over a lower alpha would be no valid pixel. The conversion
    // also leaves the normal picture untouched.
    QImage img = normal.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* linha = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            // Greys land between 150 and 235: white gives 150 + 255 / 3 = 235. Opaque alpha drops
            // from 255 to 170, and transparent pixels stay transparent.
            const int cinza = 150 + qGray(linha[x]) / 3;
            linha[x] = qRgba(cinza, cinza, cinza, qAlpha(linha[x]) * 2 / 3);
        }
    }
    return img;
}

// The folder must already exist, since saving an image does not create it. A failure is reported
// with its path and handed back as false.
bool Grava(const QImage& img, const QDir& pasta, const QString& nome) {
    const QString caminho = pasta.filePath(nome + QStringLiteral(".png"));
    if (img.save(caminho)) return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(caminho));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // Must exist before a font is used, and it takes Qt's own options out of argc before the count
    // is tested.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const QDir pasta(QString::fromLocal8Bit(argv[1]));
    // After the first failed write the && chains save nothing more, though the button pictures are
    // still drawn. The exit code is then 1; wrong usage gives 2.
    bool ok = Grava(Logo(), pasta, QStringLiteral("logo")) && Grava(Comp(), pasta, QStringLiteral("comp"));
    for (const int lado : {48, 128, 256})
        ok = ok && Grava(Icone(lado), pasta, QStringLiteral("icone-%1").arg(lado));
    const struct {
        const char* nome;
        QImage (*desenha)();
    } botoes[] = {{"abrir", &Abrir}, {"converter", &Converter}, {"sair", &Sair}, {"marca", &Marca}};
    // Each entry yields two files, such as abrir.png and abrir-desabilitado.png, the second made
    // from the image already drawn.
    for (const auto& b : botoes) {
        const QImage normal = b.desenha();
        ok =
            ok && Grava(normal, pasta, QString::fromLatin1(b.nome)) &&
            Grava(Desabilitada(normal), pasta, QString::fromLatin1(b.nome) + QStringLiteral("-desabilitado"));
    }
    return ok ? 0 : 1;
}
