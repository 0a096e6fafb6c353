#!/usr/bin/python3
"""Makes the offline web content of the sample installation.

    make_pages.py SOURCE_DIR DATA_DIR PROGRAM_DIR OFFLINE_DIR

OFFLINE_DIR gets what an HTML download of every product, every group and
the help pages in each language saves, under the same names: the product
pages "<ID>_<page>_<code>.html" of every web-page and help tab, the group
pages "<group>_1_<code>.html", the documents the attachment tabs name (under
the last part of their address) and the model of every 3-D model tab, with
the models of the plenums and controls the catalogue links to the product
("<model>_<sub-product>.qmd", in lower case), copied from DATA_DIR where the
model builder made them. PROGRAM_DIR gets the help file of each language
that language text 4 names. The thumbnails the pages show are made by
make_pictures.py.

The pages are plain HTML laid out with tables and attributes (the
program's browser control reads little CSS): a title bar, the product's
picture and description, and a table of technical values from the
catalogue's code parameters and the technical data's flow ranges. The
output depends on the tables only, so a rebuild gives the same bytes.
"""
import html
import math
import os
import re
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools"))
from sample_tables import tables, text  # noqa: E402

# Language file code, product-page folder, catalogue language id.
LANGUAGES = [("UK", "productpages", 1512), ("FI", "productpages_fi", 1513)]
# Linked product types whose models go with a product's model: plenum,
# control, system.
SUB_MODEL_TYPES = {"2", "4", "7"}

WORDS = {
    "UK": {
        "technical": "Technical data", "parameter": "Code parameter", "values": "Values",
        "flow": "Flow data", "connection": "Connection", "airflow": "Airflow", "pressure": "Pressure drop",
        "sheet": "Technical data sheet", "group": "Products of the group", "product": "Product",
        "description": "Description", "code": "Code", "help": "TAV help", "round": "round",
        "per_area": "Per m² of free area", "face": "face velocity", "language": "UK",
        "per_module": "per %g mm filter module", "per_metre": "per metre of length",
    },
    "FI": {
        "technical": "Tekniset tiedot", "parameter": "Koodin parametri", "values": "Arvot",
        "flow": "Virtaustiedot", "connection": "Liitäntä", "airflow": "Ilmavirta", "pressure": "Painehäviö",
        "sheet": "Tekninen tietolehti", "group": "Ryhmän tuotteet", "product": "Tuote",
        "description": "Kuvaus", "code": "Koodi", "help": "TAV-ohje", "round": "pyöreä",
        "per_area": "vapaan pinta-alan m² kohden", "face": "otsapintanopeus", "language": "FI",
        "per_module": "%g mm:n suodatinmoduulia kohden", "per_metre": "pituusmetriä kohden",
    },
}

# The technical data name each flow record once, in English; a page of
# another language shows the name with these words (the longer phrases
# first) in its own language.
NAME_WORDS = {
    "UK": [],
    "FI": [
        ("constant airflow regulator", "vakioilmavirtasäädin"), ("mixing diffuser", "sekoittava hajottaja"),
        ("slot diffuser", "rakohajottaja"), ("displacement unit", "syrjäytyslaite"),
        ("kitchen hood", "keittiöhuuva"), ("coil device", "patterilaite"),
        ("rectangular damper", "suorakaidepelti"), ("circular damper", "pyöreä pelti"),
        ("iris damper", "iirispelti"), ("flow limiter", "ilmavirranrajoitin"),
        ("supply unit", "tuloilmalaite"), ("exhaust unit", "poistoilmalaite"),
        ("supply module", "tulomoduuli"), ("exhaust module", "poistomoduuli"),
        ("supply panel", "tulopaneeli"), ("exhaust panel", "poistopaneeli"),
        ("diffuser", "hajottaja"), ("plenum", "kytkentälaatikko"), ("silencer", "äänenvaimennin"),
        ("damper", "pelti"), ("supply", "tulo"), ("exhaust", "poisto"),
    ],
}

# The help pages: (heading, text) in each language.
HELP = {
    "UK": [
        ("Finding a product",
         "Open the <b>Product search</b> tab. Choose a group in the tree or press <b>Find product...</b> "
         "and type a part of the product's name or code; the product view opens."),
        ("Configuring a product",
         "Choose the code parameters in the drop-down lists under the page; the code above them follows. "
         "<b>Add to project...</b> adds the product as a row of the quotation."),
        ("Designing",
         "The <b>Design</b> side tab lists the product's design methods. Choose one and press "
         "<b>Design data...</b> to size the product in its design dialog."),
        ("The 3-D model",
         "The <b>3-D model</b> side tab shows the product's model as configured; drag to turn it. "
         "<b>Export...</b> writes the product drawing as DXF."),
        ("Product documents",
         "Pages, pictures, models and attachments come from the local copies in the offline folder, "
         "or, when <b>Online</b> is ticked in the status bar, from the maker's web service."),
    ],
    "FI": [
        ("Tuotteen haku",
         "Avaa <b>Tuotehaku</b>-välilehti. Valitse ryhmä puusta tai paina <b>Etsi tuote...</b> ja kirjoita "
         "osa tuotteen nimestä tai koodista; tuotenäkymä avautuu."),
        ("Tuotteen konfigurointi",
         "Valitse koodin parametrit sivun alla olevista pudotusvalikoista; koodi niiden yllä päivittyy. "
         "<b>Lisää projektiin...</b> lisää tuotteen tarjouksen riviksi."),
        ("Mitoitus",
         "<b>Mitoitus</b>-sivuvälilehti luettelee tuotteen mitoitusmenetelmät. Valitse menetelmä ja paina "
         "<b>Mitoitustiedot...</b>, niin tuote mitoitetaan mitoitusikkunassa."),
        ("3D-malli",
         "<b>3D-malli</b>-sivuvälilehti näyttää tuotteen mallin valitulla koodilla; mallia voi kääntää "
         "vetämällä. <b>Vie...</b> kirjoittaa tuotepiirustuksen DXF-tiedostoksi."),
        ("Tuotedokumentit",
         "Sivut, kuvat, mallit ja liitteet tulevat offline-kansion paikallisista kopioista tai, kun "
         "tilarivin <b>Verkossa</b> on valittuna, valmistajan verkkopalvelusta."),
    ],
}
HELP_FILE = "TAVHELP_%s.html"


def thumbnail(offline, product):
    """The name of the product's thumbnail in the offline folder (any form)."""
    for extension in ("PNG", "GIF", "BMP", "JPG"):
        name = "%s_plst.%s" % (product, extension)
        if os.path.exists(os.path.join(offline, name)):
            return name
    return ""


def document(title, body):
    # A plain <body> tag: the technical document finds a page's body by it,
    # to append the page or to append other parts after it.
    return ("<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\n"
            "<title>%s</title>\n</head>\n<body>\n"
            "<table width=\"100%%\" cellpadding=\"6\" cellspacing=\"0\" border=\"0\">\n"
            "<tr><td bgcolor=\"#1F4E79\"><font color=\"#FFFFFF\" size=\"+2\"><b>%s</b></font></td></tr>\n"
            "</table>\n%s</body>\n</html>\n" % (html.escape(title), html.escape(title), body))


def value_table(heading, columns, rows):
    if not rows:
        return ""
    out = ["<h3>%s</h3>\n" % html.escape(heading),
           "<table border=\"1\" cellpadding=\"4\" cellspacing=\"0\">\n<tr bgcolor=\"#D9E2F3\">"]
    out += ["<th align=\"left\">%s</th>" % html.escape(c) for c in columns]
    out.append("</tr>\n")
    for row in rows:
        out.append("<tr>" + "".join("<td>%s</td>" % html.escape(cell) for cell in row) + "</tr>\n")
    out.append("</table>\n")
    return "".join(out)


def technical_name(name, code):
    """A technical data name in the page's language."""
    for english, own in NAME_WORDS[code]:
        name = re.sub(r"\b%s\b" % re.escape(english), own, name)
    return name


def number(value):
    return ("%g" % float(value)) if value else ""



def shown_value(value):
    """A code parameter's value as a reader takes it: a catalogue range
    RANGE(first,last,step[,display step]) as its values, or where there are
    more than four its first two and its last."""
    m = re.fullmatch(r"RANGE\(\s*([-\d.]+)\s*,\s*([-\d.]+)\s*,\s*([-\d.]+)\s*(?:,[^)]*)?\)", value,
                     re.IGNORECASE)
    if not m:
        return value.replace(",", ", ")
    first, last, step = (float(g) for g in m.groups())
    if step <= 0 or first + step >= last:
        return ", ".join("%g" % x for x in sorted({first, last}))
    count = int((last - first) / step + 1e-9) + 1
    if count <= 4:
        return ", ".join("%g" % (first + i * step) for i in range(count))
    return "%g, %g, ..., %g" % (first, first + step, last)

class Sample:
    def __init__(self, source):
        catalogue = tables(os.path.join(source, "catalogue"))
        self.products = {ident: attrs for cls, ident, attrs in catalogue if cls == "C"}
        self.groups = [(ident, attrs) for cls, ident, attrs in catalogue if cls == "B"]
        self.technical = tables(os.path.join(source, "techdata"))

    def parameters(self, product):
        """Rows (parameter, values) of the product's code parameters."""
        attrs = self.products.get(product, {})
        names = re.findall(r'\{"([^"]*)"', attrs.get(2601, ""))
        rows = []
        for i, name in enumerate(names):
            values = [shown_value(v.lstrip(":")) for v in text(attrs.get(2501 + i, "")).split(";") if v]
            if name and values:
                rows.append((name, ", ".join(values)))
        return rows

    def flows(self, product, words):
        """Rows (name, connection, airflow, pressure drop) of the product's flow data."""
        rows = []
        built = []
        for cls, ident, attrs in self.technical:
            if not re.match(re.escape(product) + r"($|[/\-*])", ident) or 1650 not in attrs:
                continue
            duct = re.findall(r"[-\d.]+", attrs[1650].split("}")[0])
            if len(duct) < 7:
                continue
            # Sizes 1 x 1 with duct type 11 or 22 mark data per square metre of
            # free opening: its "airflows" are face velocities, not l/s.
            per_area = duct[1] == duct[2] == "1" and int(duct[0]) % 100 in (11, 22)
            if per_area:
                size = words["per_area"]
                airflow = "%s - %s m/s (%s)" % (number(duct[3]), number(duct[4]), words["face"])
            else:
                size = ("%s x %s mm" % (duct[1], duct[2]) if duct[2] != "0"
                        else "%s %s mm" % (words["round"], duct[1]))
                airflow = "%s - %s l/s" % (number(duct[3]), number(duct[4]))
                # A hood's stored airflows are those of one filter module
                # (method 1) or of one metre (method 2): the program
                # multiplies them by the hood's modules or length.
                method = re.findall(r"[-\d.]+", attrs.get(1311, "")) if cls == "JIZ" else []
                if method and float(method[0]) == 1 and len(method) > 1:
                    airflow += " " + words["per_module"] % float(method[1])
                elif method and float(method[0]) == 2:
                    airflow += " " + words["per_metre"]
            length = stored_length(cls, ident)
            if length:
                built.append((length, text(attrs.get(1501, ident)), size, [float(v) for v in duct[3:7]]))
            rows.append((technical_name(text(attrs.get(1501, ident)), words["language"]), size, airflow,
                         "%s - %s Pa" % (number(duct[5]), number(duct[6]))))
        if len(built) >= 2:
            rows = [(technical_name(name, words["language"]), size, "%s - %s l/s" % (number(q0), number(q1)),
                     "%s - %s Pa" % (number(p0), number(p1)))
                    for name, size, (q0, q1, p0, p1) in length_rows(sorted(built))]
        return rows[:8]

    def technical_tables(self, product, words):
        return (value_table(words["technical"], [words["parameter"], words["values"]], self.parameters(product)) +
                value_table(words["flow"], [words["product"], words["connection"], words["airflow"],
                                            words["pressure"]], self.flows(product, words)))

    def sub_models(self, product):
        """The linked plenums and controls whose models go with the product's."""
        subs = []
        for link in text(self.products.get(product, {}).get(1593, "")).split(";"):
            fields = link.split(":")
            if len(fields) > 1:
                sub = fields[1].split(",")[0]
                if self.products.get(sub, {}).get(1128) in SUB_MODEL_TYPES:
                    subs.append(sub)
        return subs


# Units made to any length ("QIW"): the data hold some lengths, the program
# builds the others from 1000 to 3000 mm between the two stored lengths
# around them (or beyond the first or last two), linear in length and
# logarithmic in value, the minima rounded down and the maxima up to one
# significant digit. The page states the range of every 500 mm, as the
# program gives it.
BUILT_LENGTHS = range(1000, 3001, 500)


def stored_length(cls, ident):
    """The length a record of a unit made to any length is stored for, else 0."""
    fields = ident.split("-")
    return int(fields[1]) if cls == "QIW" and len(fields) > 2 and fields[1].isdigit() else 0


def one_digit(value, up):
    step = 1.0 if value < 10 else 10.0 if value < 100 else 100.0
    if up:
        return math.ceil(value / step - 0.01) * step
    return 1.0 if value < 1 else math.floor(value / step + 0.01) * step


def length_rows(stored):
    """(name, connection, [airflow min, max, pressure min, max]) of every
    built length, from the stored (length, name, connection, values)."""
    rows = []
    for wanted in BUILT_LENGTHS:
        same = [s for s in stored if s[0] == wanted]
        if same:
            rows.append(same[0][1:])
            continue
        after = next((i for i, s in enumerate(stored) if s[0] >= wanted), len(stored))
        first = min(max(after - 1, 0), len(stored) - 2)
        (a, name, size, va), (b, _, _, vb) = stored[first], stored[first + 1]
        values = [10 ** (math.log10(x) + (math.log10(y) - math.log10(x)) * (wanted - a) / (b - a))
                  for x, y in zip(va, vb)]
        values = [one_digit(v, up=i % 2 == 1) for i, v in enumerate(values)]
        rows.append((re.sub(r"\b%d\b" % a, str(wanted), name), size, values))
    return rows


def product_page(sample, offline, product, about, code):
    words = WORDS[code]
    title = text(about.get(1501, product))
    picture = thumbnail(offline, product)
    description = text(about.get(1535, "")) or text(sample.products.get(product, {}).get(2552, ""))
    body = ("<table cellpadding=\"6\" border=\"0\">\n<tr><td valign=\"top\">%s</td>\n"
            "<td valign=\"top\"><p><b>%s</b></p><p>%s</p></td></tr>\n</table>\n"
            % ('<img src="%s" alt="%s">' % (picture, product) if picture else "",
               html.escape(words["code"] + ": " + text(about.get(1504, product))), html.escape(description)))
    return document(title, body + sample.technical_tables(product, words))


def data_sheet(sample, product, about, code):
    words = WORDS[code]
    title = "%s - %s" % (text(about.get(1501, product)), words["sheet"])
    return document(title, sample.technical_tables(product, words))


def group_page(sample, group, name, language, code):
    words = WORDS[code]
    rows = [(ident, text(attrs.get(language, attrs.get(1512, ident))))
            for ident, attrs in sorted(sample.products.items()) if text(attrs.get(1504, "")) == group]
    return document(name, value_table(words["group"], [words["code"], words["product"]], rows))


def help_page(code):
    words = WORDS[code]
    body = ["<table cellpadding=\"6\" cellspacing=\"0\" border=\"0\" width=\"100%\">\n"]
    for heading, paragraph in HELP[code]:
        body.append("<tr><td bgcolor=\"#D9E2F3\"><b>%s</b></td></tr>\n<tr><td>%s</td></tr>\n"
                    % (html.escape(heading), paragraph))
    body.append("</table>\n")
    return document(words["help"], "".join(body))


def write(path, content):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(content)


def copy_model(data_dir, offline, name):
    source = os.path.join(data_dir, name)
    if not os.path.exists(source):
        sys.exit("make_pages.py: the model %s that a 3-D model tab names is not built" % name)
    shutil.copyfile(source, os.path.join(offline, name))


def main(source, data_dir, program_dir, offline):
    os.makedirs(offline, exist_ok=True)
    sample = Sample(source)
    for code, folder, language in LANGUAGES:
        rows = tables(os.path.join(source, folder))
        about = {ident: attrs for cls, ident, attrs in rows if cls == "D"}
        for cls, ident, attrs in rows:
            if cls != "P":
                continue
            product = ident.rsplit("_", 1)[0]
            kind = text(attrs.get(1510, "D")).upper()
            if kind in ("D", "H", "P") and 1123 in attrs:
                name = "%s_%s_%s.html" % (product, attrs[1123], code)
                page = help_page(code) if product == "HELP" else product_page(
                    sample, offline, product, about.get(product, {}), code)
                write(os.path.join(offline, name), page)
            elif kind == "DO":
                for entry in (text(attrs[i]) for i in sorted(attrs) if i >= 2501):
                    doc = re.match(r"\[\*DOC:([^;\]]*)", entry)
                    if doc:
                        write(os.path.join(offline, doc.group(1).rsplit("/", 1)[-1]),
                              data_sheet(sample, product, about.get(product, {}), code))
            elif kind == "Q":
                model = re.match(r"\[\*\w+:([^;\]]*)", text(attrs.get(2501, "")))
                if model:
                    stem = model.group(1).lower()
                    copy_model(data_dir, offline, stem + ".qmd")
                    for sub in sample.sub_models(product):
                        copy_model(data_dir, offline, "%s_%s.qmd" % (stem, sub.lower()))
        for ident, attrs in sample.groups:
            name = text(attrs.get(language, attrs.get(1512, ident)))
            write(os.path.join(offline, "%05d_1_%s.html" % (int(ident), code)),
                  group_page(sample, ident, name, language, code))
        write(os.path.join(program_dir, HELP_FILE % code), help_page(code))


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit("usage: make_pages.py SOURCE_DIR DATA_DIR PROGRAM_DIR OFFLINE_DIR")
    main(*sys.argv[1:])
