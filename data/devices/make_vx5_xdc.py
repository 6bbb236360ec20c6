#!/usr/bin/env python3
"""Writes the device configuration (CiA 311 XDC) of the VX5 family that the
drive emulator uses as the default file of its virtual drives, and the device
description (XDD) of the same firmware that the CANopen page loads for a drive.

Run it after changing the tables below:  python3 make_vx5_xdc.py
The outputs, 605.0150001-0100.xdc and .xdd, are kept in the source tree beside this script.

The values are those of a new drive as it leaves the factory: healthy (no error, no warning,
empty error history), power stage off, supplies present, no motor data, no program stored.
The object names are German: the workbench shows them as they stand, as the labels of the
controller parameters, the names of trace channels and in the object browser.
"""
from xml.sax.saxutils import quoteattr

OUTPUT = "605.0150001-0100.xdc"
DESCRIPTION = "605.0150001-0100.xdd"
FIRMWARE = "0150001-0100"
NODE = 1

BOOL, I8, I16, I32, U8, U16, U32, STR = "0001", "0002", "0003", "0004", "0005", "0006", "0007", "0009"
SIZE = {BOOL: 1, I8: 1, I16: 2, I32: 4, U8: 1, U16: 2, U32: 4}
RANGE = {I8: (-128, 127), I16: (-32768, 32767), I32: (-2**31, 2**31 - 1),
         U8: (0, 255), U16: (0, 65535), U32: (0, 2**32 - 1), BOOL: (0, 1)}


class Sub:
    """One value of the dictionary: a variable, or one sub-index of a record."""

    def __init__(self, name, dtype, access="rw", value=None, hexv=False, pdo=False, low=None, high=None):
        self.name, self.dtype, self.access, self.hexv, self.pdo = name, dtype, access, hexv, pdo
        if value is None:
            value = "" if dtype == STR else 0
        self.value = value
        if dtype != STR:
            full_low, full_high = RANGE[dtype]
            self.low = full_low if low is None else low
            self.high = full_high if high is None else high
            assert full_low <= self.low <= self.value <= self.high <= full_high, (name, value)


s = Sub


class Obj:
    """One object: a variable (subs None) or a record with its sub-indices 0 to n."""

    def __init__(self, index, name, var=None, subs=None):
        self.index, self.name, self.var, self.subs = index, name, var, subs


def var(index, name, dtype, access="rw", value=None, hexv=False, pdo=False, low=None, high=None):
    return Obj(index, name, var=Sub(name, dtype, access, value, hexv, pdo, low, high))


def rec(index, name, subs, sub0=None, fill=False):
    """subs: {sub-index: Sub}. Sub-index 0 is added: the highest sub-index, read-only, unless
    sub0 gives it (a count that the drive changes, as in an error field). With fill, missing
    sub-indices below the highest are described as reserved INTEGER32 values."""
    highest = max(subs)
    if fill:
        subs = {i: subs.get(i, s("Reserviert", I32)) for i in range(1, highest + 1)}
    if sub0 is None:
        sub0 = s("Höchster unterstützter Subindex", U8, "ro", highest)
    full = [(0, sub0)] + sorted(subs.items())
    return Obj(index, name, subs=full)


def cia301():
    objs = [
        var(0x1000, "Gerätetyp", U32, "ro", 0x00020192, True),
        var(0x1001, "Fehlerregister", U8, "ro", 0, pdo=True),
        # The pre-defined error field: sub-index 0 counts the stored errors (0 on a new drive;
        # writing 0 clears the field), sub-index 1 holds the newest.
        rec(0x1003, "Fehlerspeicher",
            {i: s("Fehlereintrag", U32, "ro", 0, True) for i in range(1, 9)},
            sub0=s("Anzahl Fehler", U8, "rw", 0, high=8)),
        var(0x1005, "COB-ID SYNC", U32, "rw", 0x80, True),
        var(0x1008, "Gerätename", STR, "ro", "VX5"),
        var(0x1009, "Hardwareversion", STR, "ro", "1.00"),
        var(0x100A, "Softwareversion", STR, "ro", FIRMWARE),
        var(0x100C, "Guard-Zeit", U16, "rw", 0),
        var(0x100D, "Lebensdauerfaktor", U8, "rw", 0),
        rec(0x1010, "Parameter speichern", {
            1: s("Alle Parameter speichern", U32, "rw", 0, True),
            2: s("Kommunikationsparameter speichern", U32, "rw", 0, True),
            3: s("Anwendungsparameter speichern", U32, "rw", 0, True),
            7: s("Werksparameter speichern", U32, "rw", 0, True)}),
        rec(0x1011, "Standardparameter wiederherstellen", {
            1: s("Alle Standardparameter wiederherstellen", U32, "rw", 0, True),
            2: s("Standard-Kommunikationsparameter wiederherstellen", U32, "rw", 0, True),
            3: s("Standard-Anwendungsparameter wiederherstellen", U32, "rw", 0, True),
            4: s("Herstellerparameter 1 wiederherstellen", U32, "rw", 0, True),
            5: s("Herstellerparameter 2 wiederherstellen", U32, "rw", 0, True),
            6: s("Herstellerparameter 3 wiederherstellen", U32, "rw", 0, True)}),
        var(0x1014, "COB-ID EMCY", U32, "rw", 0x80 + NODE, True),
        rec(0x1016, "Consumer-Heartbeat-Zeit", {1: s("Consumer-Heartbeat-Zeit 1", U32, "rw", 0, True)}),
        var(0x1017, "Producer-Heartbeat-Zeit", U16, "rw", 0),
        # The family's LSS identity: product code 48 and revision 0x10000.
        rec(0x1018, "Identität", {
            1: s("Hersteller-ID", U32, "ro", 0x004B5300, True),
            2: s("Produktcode", U32, "ro", 0x00000030, True),
            3: s("Revisionsnummer", U32, "ro", 0x00010000, True),
            4: s("Seriennummer", U32, "ro", 0, True)}),
        rec(0x1029, "Fehlerverhalten", {1: s("Kommunikationsfehler", U8, "rw", 0)}),
        rec(0x1200, "SDO-Server-Parameter", {
            1: s("COB-ID Client an Server", U32, "ro", 0x600 + NODE, True),
            2: s("COB-ID Server an Client", U32, "ro", 0x580 + NODE, True)}),
    ]
    # Four receive and four transmit PDOs with their mappings.
    rx_maps = [[0x60400010], [0x60400010, 0x60600008], [0x60400010, 0x607A0020], [0x60400010, 0x60FF0020]]
    tx_maps = [[0x60410010], [0x60410010, 0x60610008], [0x60410010, 0x60640020], [0x60410010, 0x606C0020]]
    for n in range(4):
        objs.append(rec(0x1400 + n, "RPDO%d Kommunikationsparameter" % (n + 1), {
            1: s("COB-ID des RPDO", U32, "rw", (0x200 + 0x100 * n + NODE) | (0 if n == 0 else 0x80000000), True),
            2: s("Übertragungsart", U8, "rw", 255)}))
    for n in range(4):
        objs.append(mapping(0x1600 + n, "RPDO%d Mapping" % (n + 1), rx_maps[n]))
    for n in range(4):
        objs.append(rec(0x1800 + n, "TPDO%d Kommunikationsparameter" % (n + 1), {
            1: s("COB-ID des TPDO", U32, "rw", (0x180 + 0x100 * n + NODE) | (0 if n == 0 else 0x80000000), True),
            2: s("Übertragungsart", U8, "rw", 255),
            3: s("Sperrzeit", U16, "rw", 0),
            5: s("Ereignis-Timer", U16, "rw", 0)}))
    for n in range(4):
        objs.append(mapping(0x1A00 + n, "TPDO%d Mapping" % (n + 1), tx_maps[n]))
    return objs


def mapping(index, name, entries):
    subs = {i + 1: s("Abgebildetes Objekt %d" % (i + 1), U32, "rw", entries[i] if i < len(entries) else 0, True)
            for i in range(8)}
    return rec(index, name, subs, sub0=s("Anzahl abgebildeter Objekte", U8, "rw", len(entries), high=8))


def cia402():
    P = True  # mappable
    return [
        var(0x603F, "Fehlercode", U16, "ro", 0, True, P),
        var(0x6007, "Reaktion auf Verbindungsabbruch", I16, "rw", 1, low=0, high=3),
        var(0x6040, "Steuerwort", U16, "rw", 0, True, P),
        var(0x6041, "Statuswort", U16, "ro", 0x0250, True, P),
        var(0x605A, "Reaktion auf Schnellhalt", I16, "rw", 2, low=0, high=8),
        var(0x605B, "Reaktion auf Shutdown", I16, "rw", 1, low=0, high=1),
        var(0x605C, "Reaktion auf Disable Operation", I16, "rw", 1, low=0, high=1),
        var(0x605D, "Reaktion auf Halt", I16, "rw", 1, low=1, high=4),
        var(0x605E, "Reaktion auf Fehler", I16, "rw", 2, low=0, high=4),
        var(0x6060, "Betriebsart", I8, "rw", 1, pdo=P, low=-6, high=10),
        var(0x6061, "Aktuelle Betriebsart", I8, "ro", 1, pdo=P),
        var(0x6062, "Positionsvorgabe", I32, "ro", 0, pdo=P),
        var(0x6063, "Istposition intern", I32, "ro", 0, pdo=P),
        var(0x6064, "Istposition", I32, "ro", 0, pdo=P),
        var(0x6065, "Schleppfehlerfenster", U32, "rw", 2000),
        var(0x6066, "Schleppfehlerzeit", U16, "rw", 100),
        var(0x6067, "Positionsfenster", U32, "rw", 100),
        var(0x6068, "Verweilzeit Positionsfenster", U16, "rw", 10),
        var(0x606B, "Geschwindigkeitsvorgabe", I32, "ro", 0, pdo=P),
        var(0x606C, "Istgeschwindigkeit", I32, "ro", 0, pdo=P),
        var(0x606D, "Geschwindigkeitsfenster", U16, "rw", 20),
        var(0x606E, "Verweilzeit Geschwindigkeitsfenster", U16, "rw", 10),
        var(0x606F, "Geschwindigkeitsschwelle", U16, "rw", 10),
        var(0x6070, "Zeit Geschwindigkeitsschwelle", U16, "rw", 10),
        var(0x6071, "Solldrehmoment", I16, "rw", 0, pdo=P),
        var(0x6072, "Maximales Drehmoment", U16, "rw", 3000),
        var(0x6074, "Drehmomentvorgabe", I16, "ro", 0, pdo=P),
        var(0x6077, "Istdrehmoment", I16, "ro", 0, pdo=P),
        var(0x6078, "Iststrom", I16, "ro", 0, pdo=P),
        var(0x607A, "Zielposition", I32, "rw", 0, pdo=P),
        rec(0x607B, "Positionsbereich", {1: s("Untere Bereichsgrenze", I32, "rw", 0),
                                             2: s("Obere Bereichsgrenze", I32, "rw", 0)}),
        var(0x607C, "Referenzversatz", I32, "rw", 0),
        rec(0x607D, "Software-Positionsgrenzen", {1: s("Untere Positionsgrenze", I32, "rw", 0),
                                                2: s("Obere Positionsgrenze", I32, "rw", 0)}),
        var(0x607E, "Polarität", U8, "rw", 0),
        var(0x607F, "Maximale Profilgeschwindigkeit", U32, "rw", 10000),
        var(0x6080, "Maximale Motordrehzahl", U32, "rw", 10000, low=1),
        var(0x6081, "Profilgeschwindigkeit", U32, "rw", 1000, pdo=P, low=1),
        var(0x6083, "Profilbeschleunigung", U32, "rw", 10000, pdo=P, low=1, high=32767),
        var(0x6084, "Profilverzögerung", U32, "rw", 10000, pdo=P, low=1, high=32767),
        var(0x6085, "Schnellhalt-Verzögerung", U32, "rw", 10000, low=10, high=32767),
        var(0x6086, "Profiltyp", I16, "rw", 0),
        rec(0x608F, "Auflösung Positionsgeber", {1: s("Geberinkremente", U32, "rw", 4096),
                                                    2: s("Motorumdrehungen", U32, "rw", 1)}),
        rec(0x6090, "Auflösung Geschwindigkeitsgeber", {1: s("Geberinkremente pro Sekunde", U32, "rw", 4096),
                                                    2: s("Motorumdrehungen pro Sekunde", U32, "rw", 1)}),
        rec(0x6091, "Getriebeübersetzung", {1: s("Motorumdrehungen", U32, "rw", 1, low=1),
                                   2: s("Wellenumdrehungen", U32, "rw", 1, low=1)}),
        rec(0x6092, "Vorschubkonstante", {1: s("Vorschub", U32, "rw", 1, low=1), 2: s("Wellenumdrehungen", U32, "rw", 1, low=1)}),
        rec(0x6096, "Geschwindigkeitsfaktor", {1: s("Zähler", U32, "rw", 1, low=1), 2: s("Nenner", U32, "rw", 1, low=1)}),
        var(0x6098, "Referenzfahrtmethode", I8, "rw", 0, low=-4, high=37),
        rec(0x6099, "Referenzfahrtgeschwindigkeiten", {1: s("Geschwindigkeit der Schaltersuche", U32, "rw", 100),
                                      2: s("Geschwindigkeit der Nullpunktsuche", U32, "rw", 10)}),
        var(0x609A, "Referenzfahrtbeschleunigung", U32, "rw", 1000),
        var(0x60B0, "Positionsversatz", I32, "rw", 0, pdo=P),
        var(0x60B1, "Geschwindigkeitsversatz", I32, "rw", 0, pdo=P),
        var(0x60B2, "Drehmomentversatz", I16, "rw", 0, pdo=P),
        var(0x60B8, "Messtasterfunktion", U16, "rw", 0, True),
        var(0x60C5, "Maximale Beschleunigung", U32, "rw", 100000),
        var(0x60C6, "Maximale Verzögerung", U32, "rw", 100000),
        var(0x60E0, "Positive Drehmomentgrenze", U16, "rw", 3000, high=6000),
        var(0x60E1, "Negative Drehmomentgrenze", U16, "rw", 3000, high=6000),
        var(0x60F2, "Positionieroptionen", U16, "rw", 0),
        var(0x60F4, "Aktueller Schleppfehler", I32, "ro", 0, pdo=P),
        var(0x60FD, "Digitale Eingänge", U32, "ro", 0, True, P),
        rec(0x60FE, "Digitale Ausgänge", {1: s("Physikalische Ausgänge", U32, "rw", 0, True, P),
                                        2: s("Bitmaske", U32, "rw", 0, True)}),
        var(0x60FF, "Sollgeschwindigkeit", I32, "rw", 0, pdo=P),
        # No motor is set up on a new drive: the catalogue number reads "-".
        var(0x6403, "Katalognummer Motor", STR, "rw", "-"),
        var(0x6502, "Unterstützte Betriebsarten", U32, "ro", 0x000003ED, True),
        var(0x6503, "Katalognummer Antrieb", STR, "ro", "VX5"),
    ]


def gains(first, lower_sub, upper_sub):
    """Gain, offset and limits of an analog set-point input; the gain packs numerator
    (bits 16 to 31) and denominator (bits 0 to 15), 1/1 on a new drive."""
    return {first: s("Verstärkung", I32, "rw", 0x00010001, True), first + 1: s("Offset", I16),
            lower_sub: s("Untergrenze", I16, "rw", -32768), upper_sub: s("Obergrenze", I16, "rw", 32767)}


# Manufacturer objects of the family: (index, name, {sub: Sub}). Objects with only sub-index 0
# are plain variables. Records list the sub-indices that the family's tools read or write; the
# others up to the highest are reserved INTEGER32 values.
MANUFACTURER = [
    (0x2300, "Ein- und Ausgänge", {
        1: s("Anzahl digitaler Eingänge", U8, "ro", 8), 2: s("Anzahl digitaler Ausgänge", U8, "ro", 4),
        3: s("Anzahl analoger Eingänge", U8, "ro", 2),
        4: s("Analoge Eingänge als digitale", U8, "rw", 0, high=2)}),
    # Input masks: bit n-1 stands for digital input n.
    (0x2310, "Konfiguration digitale Eingänge", {
        1: s("Eingänge unterer Endschalter", U8, "rw", 0, True), 2: s("Eingänge oberer Endschalter", U8, "rw", 0, True),
        3: s("Reaktion auf Endschalter", U8, "rw", 0, high=4), 4: s("Eingang Referenzschalter", U8, "rw", 0, high=8),
        5: s("Eingangsoption", U8, "rw", 0, high=3), 6: s("Eingänge Schnellhalt", U8, "rw", 0, True),
        # Inputs free for use as digital inputs: all eight on a new drive.
        15: s("Freigegebene Eingänge", U8, "rw", 0xFF, True), 16: s("Low-aktive Eingänge", U8, "rw", 0, True),
        17: s("Eingangspegel", U8, "rw", 0, high=1), 18: s("Eingangsfilter", U16)}),
    (0x2311, "Digitale Ein- und Ausgänge", {
        1: s("Digitale Eingänge logisch", U8, "ro", 0, True, True), 2: s("Digitale Eingänge physikalisch", U8, "ro", 0, True, True),
        3: s("Digitale Ausgänge", U8, "ro", 0, True, True), 4: s("Befehl digitale Ausgänge", U16, "rw", 0xFFFF, True)}),
    (0x2312, "Konfiguration analoge Eingänge", {**{i: s("Analogparameter %d" % i, I32) for i in
                                               (1, 2, 8, 9, 10, 11, 12, 13, 14, 15, 16)},
                                            3: s("Filterzeit", U8, "rw", 1)}),
    (0x2313, "Analoge Eingänge", {
        **{i: s("Analogparameter %d" % i, I32) for i in (8, 9, 24, 25)},
        **gains(1, 6, 7), 3: s("Filterzeit 1", I32), 4: s("Analogeingang 1", I32, "ro", 0, pdo=True),
        5: s("Auflösung 1", U32, "rw", 4096), 10: s("Modus 1", U8, "rw", 0, high=1),
        **gains(17, 22, 23), 19: s("Filterzeit 2", I32), 20: s("Analogeingang 2", I32, "ro", 0, pdo=True),
        21: s("Auflösung 2", U32, "rw", 4096), 26: s("Modus 2", U8, "rw", 0, high=1)}),
    # Configuration words: bit 0 incremental encoder, bit 1 index channel, bits 8 to 10 the
    # absolute protocol, bit 12 multiturn, bit 15 the compensation table.
    (0x2315, "Encodereingang 1", {
        1: s("Konfiguration", U16, "rw", 0x0001, True, high=0x9F07), 2: s("Auflösung", U32, "rw", 4096, high=4194304),
        3: s("Indexposition", I32), 4: s("Verstärkung", I32, "rw", 0x40004000, True), 5: s("Gespeicherte Position", I32, "ro"),
        6: s("Bits Absolutwertgeber", U32, "rw", 0, True), 7: s("Reserviert", I32), 8: s("Drehzahl", I32, "ro"),
        9: s("Filterzeit", U16), 10: s("Rückführwinkel", U16, "ro", pdo=True)}),
    (0x2316, "Encodereingang 2", {
        1: s("Konfiguration", U16, "rw", 0, True, high=263), 2: s("Auflösung", U32, "rw", 2048),
        3: s("Indexposition", I32), 4: s("Verstärkung", I32, "rw", 0x40004000, True), 5: s("Gespeicherte Position", I32, "ro"),
        6: s("Reserviert", I32), 7: s("Reserviert", I32), 8: s("Drehzahl", I32, "ro"), 9: s("Filterzeit", U16)}),
    (0x2317, "PWM-Eingang", {
        1: s("Nummer PWM-Eingang", U8, "rw", 0, high=2), 2: s("Frequenz", U32), 3: s("Reserviert", I32),
        4: s("Verstärkung", U32, "rw", 0x00010001, True), 5: s("Offset", I16), 6: s("Reserviert", I32),
        7: s("Auflösung", U32, "rw", 1000)}),
    (0x2318, "Sensorkonfiguration", {
        1: s("Sensortyp", U8, "rw", 0, high=131), 2: s("Offsetabgleich", U8),
        3: s("Amplitudenabgleich", U32, "rw", 1500), 4: s("Reserviert", I32), 5: s("Reserviert", I32)}),
    (0x2319, "Encoderübersetzung", {1: s("Zähler", U32, "rw", 1, low=1), 2: s("Nenner", U32, "rw", 1, low=1)}),
    # One bit per error or warning kind; 0x2321.2 tells which of them are errors.
    (0x2320, "Fehlerregister", {0: s("Fehlerregister", U16, "ro", 0, True, True)}),
    (0x2321, "Fehlerkonfiguration", {
        **{i: s("Fehlerparameter %d" % i, U32, "rw", 0, True) for i in (1, 3, 4, 5, 6, 7)},
        2: s("Fehlermaske", U16, "rw", 0x1FC3, True, high=0xBFD3)}),
    # Its presence marks the interpreter's third language level.
    (0x2322, "Interpretererweiterung", {0: s("Interpretererweiterung", U8, "ro", 0)}),
    (0x2324, "Gerätestatus", {1: s("Gerätestatuswort", U32, "ro", 0, True, True),
                               2: s("Verzögerung der Blockiererkennung", U16, "rw", 200)}),
    # Voltages in 10 mV: a 48 V motor supply and a 24 V electronics supply.
    (0x2325, "Spannungsüberwachung", {
        1: s("Versorgungsspannung", U16, "ro", 4800), 2: s("Unterspannungsschwelle", U16, "rw", 1800),
        3: s("Höchste Überspannungsschwelle", U16, "ro", 6000), 4: s("Überspannungsschwelle", U16, "rw", 5500),
        5: s("Filterzeit", U16, "rw", 10), 6: s("Elektronikversorgung", U16, "ro", 2400, pdo=True),
        7: s("Motorversorgung", U16, "ro", 4800, pdo=True)}),
    (0x2326, "Temperaturen", {
        **{i: s("Temperatur %d" % i, I16, "ro", 25) for i in range(4, 11)},
        1: s("Prozessortemperatur", I16, "ro", 35, pdo=True), 2: s("Endstufentemperatur", I16, "ro", 30, pdo=True),
        3: s("Motorwicklungstemperatur", I16, "ro", 25, pdo=True),
        8: s("Warnschwelle Temperatur", I16, "rw", 80), 9: s("Abschaltschwelle Temperatur", I16, "rw", 90),
        11: s("Motortemperatursensor", I16, "rw", 0, low=0, high=1)}),
    (0x2327, "Nennströme des Geräts", {1: s("Dauerstrom", U16, "ro", 5000), 2: s("Spitzenstrom", U16, "ro", 10000),
                                 3: s("Spannungsgrenze", U16, "ro", 4800)}),
    (0x2328, "Thermisches Motormodell", {
        1: s("Modell", U8, "rw", 0, high=1), 2: s("Wicklungswiderstand", U32), 3: s("Zeitkonstante", U32),
        4: s("Thermischer Widerstand 1", U32), 5: s("Thermische Zeitkonstante 1", U32), 6: s("Thermischer Widerstand 2", U32),
        7: s("Thermische Zeitkonstante 2", U32), 8: s("Thermischer Widerstand 3", U32), 9: s("Thermischer Widerstand 4", U32)}),
    # Motor data: empty until a motor is set up.
    (0x2329, "Motordaten", {
        1: s("Nennstrom", U16), 2: s("Dauerstrom", U16), 3: s("Spitzenstrom", U16),
        4: s("Drehmomentkonstante", U32), 5: s("Induktivität", U16), 6: s("Induktivität 2", U16),
        7: s("Polpaarzahl", U8, "rw", 4), 8: s("Kommutierungsversatz", I16), 9: s("Rotorträgheitsmoment", U32),
        10: s("Lastträgheitsmoment", U32), 11: s("Motorart", U8), 12: s("Polteilung", U8, "rw", 0, high=60),
        13: s("Zusatzinduktivität", U8), 14: s("Reserviert", I32)}),
    (0x232A, "Motorkennwerte", {
        1: s("Widerstand", U32), 2: s("Reibmoment", U32), 3: s("Viskose Reibung", U32),
        4: s("Thermischer Widerstand", U16), 5: s("Thermischer Widerstand 2", U32), 6: s("Thermische Zeitkonstante", U16),
        7: s("Thermische Zeitkonstante 2", U16), 8: s("Umgebungstemperatur", U8, "rw", 40),
        9: s("Montage", U8, "rw", 30, high=99)}),
    (0x2330, "Signalquellen", {1: s("Kommutierungssensor", U8, "rw", 2, high=4),
                                2: s("Geschwindigkeitsrückführung", U8, "rw", 3, high=24),
                                3: s("Positionsrückführung", U8, "rw", 3, high=13)}),
    (0x2331, "Sollwertquellen", {1: s("Sollwertquelle Spannung", U8, "rw", 0, high=10),
                                   2: s("Sollwertquelle Drehmoment", U8, "rw", 0, high=10),
                                   3: s("Sollwertquelle Geschwindigkeit", U8, "rw", 0, high=10),
                                   4: s("Sollwertquelle Position", U8, "rw", 0, high=10)}),
    (0x2332, "Interpolationsrate", {0: s("Interpolationsrate", U16, "rw", 10)}),
    (0x233A, "Sensorkalibrierung", {1: s("Kalibrierung 1", I32), 2: s("Kalibrierung 2", I32)}),
    # Bit 15 marks a drive just set back to factory values (operation locked).
    (0x233F, "Optionsbits", {0: s("Optionsbits", U16, "rw", 0, True, high=0x80FF)}),
    # Phase outputs: 0x8000 is zero voltage.
    (0x2340, "Kommutierung", {
        1: s("Kommutierungsart", U8, "rw", 3), 2: s("Reserviert", I32), 3: s("Reserviert", I32),
        4: s("Reserviert", I32), 5: s("Reserviert", I32), 6: s("Ausgang Phase U", U16, "rw", 0x8000, True),
        7: s("Ausgang Phase V", U16, "rw", 0x8000, True), 8: s("Ausgang Phase W", U16, "rw", 0x8000, True)}),
    (0x2341, "Sollspannung", {0: s("Sollspannung", I16, "rw", 0, pdo=True)}),
    (0x2342, "Stromregler", {1: s("Verstärkung", U32, "rw", 500), 2: s("Nachstellzeit", U16, "rw", 1000, low=150, high=2600)}),
    (0x2343, "Flussregler", {1: s("Verstärkung", U32, "rw", 500), 2: s("Nachstellzeit", U16, "rw", 1000, low=150, high=2600)}),
    (0x2344, "Geschwindigkeitsregler", {
        1: s("Verstärkung", U32, "rw", 1000), 2: s("Nachstellzeit", U16, "rw", 200, low=20, high=1000),
        3: s("Geschwindigkeitsschwelle", U32, "rw", 1000), 4: s("Filterzeit", U32, "rw", 1),
        5: s("Geschwindigkeitsgrenze", U32, "rw", 1000, low=1, high=8388607), 6: s("Integralanteil", U8, "rw", 0, high=2)}),
    (0x2345, "Geschwindigkeitsfilter", {1: s("Istwertfilter", U16, "rw", 1), 2: s("Anzeigefilter", U16, "rw", 1)}),
    (0x2346, "Geschwindigkeitssollwert", {1: s("Sollwertfilter", U16, "rw", 1), 2: s("Sollwert vom Eingang", U8, "rw", 0)}),
    (0x2347, "Verstärkungsanpassung", {1: s("Faktor", U8), 2: s("Geschwindigkeitsverstärkung", U8)}),
    (0x2348, "Positionsregler", {1: s("Verstärkung", U8, "rw", 20)}),
    (0x2349, "Stromvorsteuerung", {1: s("Faktor", U8, "rw", 0, high=128), 2: s("Verzögerung", U16)}),
    (0x234A, "Geschwindigkeitsvorsteuerung", {1: s("Faktor", U8, "rw", 0, high=128), 2: s("Verzögerung", U16)}),
    (0x234B, "Beobachter", {1: s("Zeitkonstante 1", U16), 2: s("Zeitkonstante 2", U16)}),
    (0x234C, "Stromskalierung", {1: s("Skalierung 1", U16, "rw", 1000), 2: s("Skalierung 2", U16, "rw", 1000),
                                 3: s("Skalierung 3", U16, "rw", 1000)}),
    (0x2350, "Drehmomentgrenze der Referenzfahrt", {0: s("Drehmomentgrenze der Referenzfahrt", U16, "rw", 1000, high=6000)}),
    (0x2351, "Drehmomentrampe Schnellhalt", {0: s("Drehmomentrampe Schnellhalt", U16, "rw", 1000, high=6000)}),
    (0x2360, "Endstufe", {
        **{i: s("Strom %d" % i, U16, "ro", pdo=True) for i in range(1, 5)},
        5: s("Drehzahl", I16, "ro", pdo=True), 6: s("Position", I32, "ro", pdo=True), 7: s("Reserviert", I32, "ro"),
        8: s("Sensorwinkel", I16, "ro", pdo=True)}),
    # The drive's recorder (trace-data objects); its sample buffers 0x2371 sub 2 to 5 are read
    # as byte buffers and not described.
    (0x2370, "Trace-Konfiguration", {
        1: s("Triggerquelle", U32, "rw", 0, True), 2: s("Triggerschwelle", I32),
        3: s("Triggerverzögerung", I16), 4: s("Steuerwort", U16, "rw", 0, True),
        5: s("Anzahl Abtastwerte", U16, "rw", 512, low=1, high=2048), 6: s("Abtastintervall", U8, "rw", 1, low=1),
        7: s("Quellkanal 1", U32, "rw", 0, True), 8: s("Quellkanal 2", U32, "rw", 0, True),
        9: s("Quellkanal 3", U32, "rw", 0, True), 10: s("Quellkanal 4", U32, "rw", 0, True)}),
    (0x2371, "Trace-Status", {1: s("Statuswort", U16, "ro", 0, True)}),
    (0x2372, "Logischer Trace-Trigger", {1: s("UND-Maske", U32, "rw", 0, True), 2: s("ODER-Maske", U32, "rw", 0, True)}),
    (0x2373, "Ausgabemodus", {1: s("Ausgabemodus", U8, "rw", 0, high=3)}),
    *[(0x2378 + n, "Trigger %d" % (n + 1), {
        1: s("Verzögerung", U16), 2: s("Impulsdauer", U16), 3: s("Reserviert", I32), 4: s("Reserviert", I32), 5: s("Quelle", U8)})
      for n in range(4)],
    # Run-up function of the inertia identification; sub-index 8 marks a firmware that has it.
    (0x2381, "Hochlauffunktion", {
        1: s("Drehzahlgrenze", U16), 2: s("Zeit", U16), 3: s("Stromvorgabe", U16), 4: s("Vorbereiten", U8),
        5: s("Start", U8), 6: s("Reserviert", I32), 7: s("Zeitgrenze", U32), 8: s("Durchläufe", U32)}),
    (0x238F, "Reserviert 238F", {1: s("Reserviert", I32)}),
    # Safe torque off: state 0x10 is STO off without error (torque may be switched on).
    (0x2390, "Sicher abgeschaltetes Moment", {1: s("STO-Status", U8, "ro", 0x10, True, True), 2: s("STO zurücksetzen", U8)}),
    (0x2400, "Kommunikation", {
        1: s("CAN-Bitrate", U8, "rw", 0, high=9), 2: s("RS232-Bitrate", U8, "rw", 0, high=3),
        3: s("Knotennummer", U8, "rw", NODE, low=1, high=127), 4: s("Optionen", U32, "rw", 0, True, high=492291),
        5: s("RS232-Netzwerkmodus", U8), 6: s("Reserviert", I32), 7: s("Reserviert", I32),
        8: s("Explizite Geräte-ID", U16)}),
    # In the application the firmware version text; the boot loader gives its command sets here.
    (0x2405, "Firmwareversion", {0: s("Firmwareversion", STR, "ro", FIRMWARE)}),
    (0x2406, "Firmwarerevision", {0: s("Firmwarerevision", U32, "ro", 3000)}),
    (0x2407, "Firmware-Subrevision", {0: s("Firmware-Subrevision", U32, "ro", 0)}),
    (0x2408, "Konfigurationsnummer", {0: s("Konfigurationsnummer", U32, "ro", 0)}),
    (0x2410, "Zugriff", {1: s("Zugriffswort", U32, "rw", 0, True)}),
    (0x2501, "Ergebnisse der Hallsensor-Anpassung", {i: s("Ergebnis %d" % i, I16, "ro") for i in range(1, 7)}),
    (0x2502, "Zeitkonstanten", {**{i: s("Zeitkonstante %d" % i, U16) for i in range(2, 13)},
                                1: s("Filterzeit der Anzeige", U16, "rw", 20), 13: s("Elektrische Zeitkonstante", U16)}),
    (0x2503, "Trace-Zustand", {0: s("Trace-Zustand", U16)}),
    (0x2504, "Trace-Kanäle", {i: s("Kanal %d" % i, U32, "rw", 0, True) for i in range(1, 13)}),
    (0x2505, "Trace-Trigger", {1: s("Triggerquelle", U32, "rw", 0, True), 2: s("Triggerpegel", I32),
                               3: s("Triggermodus", U8), 4: s("Vortrigger", U16)}),
    # The encoder compensation table, 64 angle errors over one turn.
    (0x2506, "Encoderkompensation", {i: s("Tabelleneintrag %d" % i, I16) for i in range(1, 65)}),
    (0x2507, "Kommutierungsabgleich", {1: s("Befehl", U8), 2: s("Elektrischer Winkel", U16), 3: s("Relativwert", U16),
                                        4: s("Zustand", U8)}),
    (0x250A, "Schaltfrequenz", {0: s("Schaltfrequenz", U8, "rw", 1)}),
    (0x250F, "Direkte Phasenausgabe", {0: s("Direkte Phasenausgabe", U8, "rw", 0, high=1)}),
    (0x2600, "Getriebe", {1: s("Zähler", U32, "rw", 1), 2: s("Nenner", U32, "rw", 1)}),
    (0x2601, "Lastübertragung", {1: s("Typ", U8), 2: s("Zähler", U32, "rw", 1, low=1),
                                   3: s("Nenner", U32, "rw", 1, low=1)}),
    # Names of the gear and of the encoder; "-" when none is set up.
    (0x2602, "Komponentennamen", {1: s("Name des Getriebes", STR, "rw", "-"), 2: s("Name des Encoders", STR, "rw", "-"),
                                 3: s("Reserviert", I32)}),
    # The user units: reference side, and the position and velocity unit texts joined by "|".
    (0x2603, "Benutzereinheiten", {1: s("Bezug", U8), 2: s("Einheitentexte", STR, "rw", "")}),
    (0x2604, "Nennspannung", {0: s("Nennspannung", U16, "rw", 4800)}),
    (0x2605, "Konfigurationsbits", {0: s("Konfigurationsbits", U32, "rw", 0, True)}),
    (0x2610, "Benutzertexte", {1: s("Antriebsname", STR, "rw", ""), 2: s("Standort", STR, "rw", ""),
                            3: s("Benutzernummer", U32)}),
    # The BASIC interpreter: eight program slots in 16 KiB of program memory.
    (0x3000, "Programmstartadressen", {i: s("Startadresse %d" % i, U16, "rw", 0xFFFF, True) for i in range(1, 9)}),
    (0x3001, "Programminterpreter", {
        1: s("Befehl", U8), 2: s("Aktuelles Programm", U8, "rw", 0, high=8), 3: s("Ausführungsposition", U16, "ro"),
        4: s("Interpreterzustand", U8, "ro"), 5: s("Haltepunkt", U16, "rw", 0xFFFF, True), 6: s("Reserviert", I32),
        7: s("Programmtext", STR, "rw", ""), 8: s("Endegrund", U8, "ro"), 9: s("Reserviert", I32),
        10: s("Größtes Programm", U16, "ro", 8192)}),
    (0x3002, "Autostart-Programm", {0: s("Autostart-Programm", U8, "rw", 0, high=8)}),
    (0x3003, "Schlüssel des Programmspeichers", {0: s("Schlüssel des Programmspeichers", U32, "rw", 0, True)}),
    (0x3004, "Programmvariable", {1: s("Variablennummer", U8, "rw", 0, high=25), 2: s("Variablenwert", I32)}),
    (0x3010, "Programmparameter", {i: s("Parameter %d" % i, I32) for i in range(1, 17)}),
]


def manufacturer():
    objs = []
    for index, name, subs in MANUFACTURER:
        if list(subs) == [0]:
            objs.append(Obj(index, name, var=subs[0]))
        else:
            objs.append(rec(index, name, subs, fill=True))
    # The interpreter's call stack: sub-index 0 counts the entries, 1 to 8 hold their text offsets.
    objs.append(rec(0x3006, "Aufrufstapel", {i: s("Aufrufstapel-Eintrag %d" % i, U16, "ro") for i in range(1, 9)},
                    sub0=s("Aufrufstapeltiefe", U8, "ro", 0, high=8)))
    return objs


# The parameters that the drive settings file keeps (standard and manufacturer lists, without the
# EtherCAT objects): each must be in the description and writable.
def _expand(text):
    out = []
    for item in text.replace(";", ",").split(","):
        item = item.strip()
        if not item:
            continue
        index, subs = item.split(".")
        first, _, last = subs.partition("-")
        out += [(int(index, 16), sub) for sub in range(int(first), int(last or first) + 1)]
    return out


PARAMETERS = _expand(
    "0x1005.0, 0x100C.0, 0x100D.0, 0x1014.0, 0x1016.1, 0x1017.0, 0x1029.1, 0x1400.1-2, 0x1401.1-2, 0x1402.1-2,"
    "0x1403.1-2, 0x1600.0-4, 0x1601.0-4, 0x1602.0-4, 0x1603.0-4, 0x1800.1-2, 0x1800.5, 0x1801.1-2, 0x1801.5,"
    "0x1802.1-2, 0x1802.5, 0x1803.1-2, 0x1803.5, 0x1A00.0-4, 0x1A01.0-4, 0x1A02.0-4, 0x1A03.0-4, 0x6007.0,"
    "0x605A.0, 0x605B.0, 0x605C.0, 0x605D.0, 0x605E.0, 0x6060.0, 0x6065.0, 0x6066.0, 0x6067.0, 0x6068.0,"
    "0x606D.0, 0x606E.0, 0x606F.0, 0x6070.0, 0x6071.0, 0x607B.1-2, 0x607C.0, 0x607D.1-2, 0x607E.0, 0x6080.0,"
    "0x6081.0, 0x6083.0, 0x6084.0, 0x6085.0, 0x6086.0, 0x6091.1-2, 0x6092.1-2, 0x6096.1-2, 0x6098.0,"
    "0x6099.1-2, 0x609A.0, 0x60B8.0, 0x60C5.0, 0x60C6.0, 0x60E0.0, 0x60E1.0, 0x60F2.0, 0x6403.0;"
    "0x2300.4; 0x2310.1-6, 0x2310.15-18; 0x2312.1-3, 0x2312.8-16; 0x2313.1-3, 0x2313.5-10, 0x2313.17-19,"
    "0x2313.21-26; 0x2315.1-2, 0x2315.4, 0x2315.6, 0x2315.9; 0x2316.1-2, 0x2316.4, 0x2316.9; 0x2317.1,"
    "0x2317.4-5, 0x2317.7; 0x2318.1-5; 0x2319.1-2; 0x2321.1-3, 0x2321.5-7; 0x2324.2; 0x2325.2, 0x2325.4-5;"
    "0x2326.8-9, 0x2326.11; 0x2329.1-14; 0x232A.1-9; 0x2330.1-3; 0x2331.1-4; 0x2332.0; 0x233A.1-2; 0x233F.0;"
    "0x2340.1; 0x2342.1-2; 0x2343.1-2; 0x2344.1-6; 0x2345.1-2; 0x2346.1-2; 0x2347.1-2; 0x2348.1; 0x2349.1-2;"
    "0x234A.1-2; 0x234B.1-2; 0x234C.1-3; 0x2350.0; 0x2351.0; 0x2400.1-2, 0x2400.4-5, 0x2400.8; 0x2502.1,"
    "0x2502.13; 0x2503.0; 0x2504.1-12; 0x2505.1-4; 0x2506.1-64; 0x2507.1-4; 0x250A.0; 0x2600.1-2; 0x2601.1-3;"
    "0x2602.1-3; 0x2603.1-2; 0x2604.0; 0x2605.0; 0x2610.1-3; 0x3002.0; 0x3010.1-16")


def number(value, dtype, hexv):
    if hexv:
        return "0x%0*X" % (SIZE.get(dtype, 4) * 2, value & ((1 << (8 * SIZE.get(dtype, 4))) - 1))
    return str(value)


def attrs(v, actual):
    out = ' dataType="%s" accessType="%s"' % (v.dtype, v.access)
    if v.dtype == STR:
        out += " defaultValue=%s" % quoteattr(v.value)
        if actual:
            out += " actualValue=%s" % quoteattr(v.value)
    else:
        out += ' lowLimit="%s" highLimit="%s"' % (number(v.low, v.dtype, v.hexv), number(v.high, v.dtype, v.hexv))
        out += ' defaultValue="%s"' % number(v.value, v.dtype, v.hexv)
        if actual:
            out += ' actualValue="%s"' % number(v.value, v.dtype, v.hexv)
    out += ' PDOmapping="%s"' % ("optional" if v.pdo else "no")
    return out


def object_xml(o, actual):
    if o.subs is None:
        return '        <CANopenObject index="%04X" name=%s objectType="7"%s/>\n' % (
            o.index, quoteattr(o.name), attrs(o.var, actual))
    lines = ['        <CANopenObject index="%04X" name=%s objectType="9" subNumber="%d">\n' % (
        o.index, quoteattr(o.name), len(o.subs))]
    for sub, v in o.subs:
        lines.append('          <CANopenSubObject subIndex="%02X" name=%s objectType="7"%s/>\n' % (
            sub, quoteattr(v.name), attrs(v, actual)))
    lines.append("        </CANopenObject>\n")
    return "".join(lines)


def values(objs):
    """(index, sub-index) -> Sub of every value of the objects."""
    out = {}
    for o in objs:
        for sub, v in ([(0, o.var)] if o.subs is None else o.subs):
            out[(o.index, sub)] = v
    return out


HEADER = """<?xml version="1.0" encoding="utf-8"?>
<!-- %(kind)s of the VX5 servo controller family, written by
     make_vx5_xdc.py. Do not edit by hand. -->
<ISO15745ProfileContainer xmlns="http://www.canopen.org/xml/1.1" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <ISO15745Profile>
    <ProfileHeader>
      <ProfileIdentification>CANopen device profile</ProfileIdentification>
      <ProfileRevision>1.1</ProfileRevision>
      <ProfileName>VX5</ProfileName>
      <ProfileSource/>
      <ProfileClassID>Device</ProfileClassID>
      <ISO15745Reference><ISO15745Part>1</ISO15745Part><ISO15745Edition>1</ISO15745Edition><ProfileTechnology>CANopen</ProfileTechnology></ISO15745Reference>
    </ProfileHeader>
    <ProfileBody xsi:type="ProfileBody_Device_CANopen" fileName="%(file)s" fileCreator="Kinetra Studio" fileCreationDate="2026-12-17" fileCreationTime="12:00:00" fileVersion="1" specificationVersion="CiA 311 V1.1">
      <DeviceIdentity>
        <vendorName>Tervani</vendorName>
        <productFamily>VX5</productFamily>
        <productName>VX5</productName>
        <version versionType="SW">%(fw)s</version>
      </DeviceIdentity>
      <ApplicationProcess>
        <parameterList/>
      </ApplicationProcess>
    </ProfileBody>
  </ISO15745Profile>
  <ISO15745Profile>
    <ProfileHeader>
      <ProfileIdentification>CANopen communication network profile</ProfileIdentification>
      <ProfileRevision>1.1</ProfileRevision>
      <ProfileName>VX5</ProfileName>
      <ProfileSource/>
      <ProfileClassID>CommunicationNetwork</ProfileClassID>
      <ISO15745Reference><ISO15745Part>1</ISO15745Part><ISO15745Edition>1</ISO15745Edition><ProfileTechnology>CANopen</ProfileTechnology></ISO15745Reference>
    </ProfileHeader>
    <ProfileBody xsi:type="ProfileBody_CommunicationNetwork_CANopen" fileName="%(file)s" fileCreator="Kinetra Studio" fileCreationDate="2026-12-17" fileCreationTime="12:00:00" fileVersion="1" specificationVersion="CiA 311 V1.1">
      <ApplicationLayers>
        <CANopenObjectList>
"""

FOOTER = """        </CANopenObjectList>
      </ApplicationLayers>
      <TransportLayers>
        <PhysicalLayer>
          <baudRate defaultValue="1000 Kbps">
            <supportedBaudRate value="10 Kbps"/>
            <supportedBaudRate value="20 Kbps"/>
            <supportedBaudRate value="50 Kbps"/>
            <supportedBaudRate value="125 Kbps"/>
            <supportedBaudRate value="250 Kbps"/>
            <supportedBaudRate value="500 Kbps"/>
            <supportedBaudRate value="800 Kbps"/>
            <supportedBaudRate value="1000 Kbps"/>
          </baudRate>
        </PhysicalLayer>
      </TransportLayers>
      <NetworkManagement>
        <CANopenGeneralFeatures granularity="8" nrOfRxPDO="4" nrOfTxPDO="4" layerSettingServiceSlave="true"/>
        <CANopenMasterFeatures/>
%(commissioning)s      </NetworkManagement>
    </ProfileBody>
  </ISO15745Profile>
</ISO15745ProfileContainer>
"""


def main():
    objs = sorted(cia301() + manufacturer() + cia402(), key=lambda o: o.index)
    indices = [o.index for o in objs]
    assert len(indices) == len(set(indices)), "an index is listed twice"
    table = values(objs)
    for key in PARAMETERS:
        assert key in table and "w" in table[key].access, "parameter 0x%04X.%d is missing or not writable" % key
    commissioning = ('        <deviceCommissioning nodeID="%d" nodeName="VX5" actualBaudRate="1000 Kbps"'
                     ' CANopenManager="false"/>\n' % NODE)
    # The configuration carries actual values and commissioning; the description only defaults.
    for output, kind, actual in ((OUTPUT, "Device configuration", True), (DESCRIPTION, "Device description", False)):
        with open(output, "w", encoding="utf-8", newline="\n") as f:
            f.write(HEADER % {"file": output, "fw": FIRMWARE, "kind": kind})
            for o in objs:
                f.write(object_xml(o, actual))
            f.write(FOOTER % {"commissioning": commissioning if actual else ""})


if __name__ == "__main__":
    main()
