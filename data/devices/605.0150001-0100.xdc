<?xml version="1.0" encoding="utf-8"?>
<!-- Device configuration of the VX5 servo controller family, written by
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
    <ProfileBody xsi:type="ProfileBody_Device_CANopen" fileName="605.0150001-0100.xdc" fileCreator="Kinetra Studio" fileCreationDate="2026-12-17" fileCreationTime="12:00:00" fileVersion="1" specificationVersion="CiA 311 V1.1">
      <DeviceIdentity>
        <vendorName>Tervani</vendorName>
        <productFamily>VX5</productFamily>
        <productName>VX5</productName>
        <version versionType="SW">0150001-0100</version>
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
    <ProfileBody xsi:type="ProfileBody_CommunicationNetwork_CANopen" fileName="605.0150001-0100.xdc" fileCreator="Kinetra Studio" fileCreationDate="2026-12-17" fileCreationTime="12:00:00" fileVersion="1" specificationVersion="CiA 311 V1.1">
      <ApplicationLayers>
        <CANopenObjectList>
        <CANopenObject index="1000" name="Gerätetyp" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00020192" actualValue="0x00020192" PDOmapping="no"/>
        <CANopenObject index="1001" name="Fehlerregister" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="1003" name="Fehlerspeicher" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Anzahl Fehler" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Fehlereintrag" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Fehlereintrag" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Fehlereintrag" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Fehlereintrag" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Fehlereintrag" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Fehlereintrag" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Fehlereintrag" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Fehlereintrag" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1005" name="COB-ID SYNC" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000080" actualValue="0x00000080" PDOmapping="no"/>
        <CANopenObject index="1008" name="Gerätename" objectType="7" dataType="0009" accessType="ro" defaultValue="VX5" actualValue="VX5" PDOmapping="no"/>
        <CANopenObject index="1009" name="Hardwareversion" objectType="7" dataType="0009" accessType="ro" defaultValue="1.00" actualValue="1.00" PDOmapping="no"/>
        <CANopenObject index="100A" name="Softwareversion" objectType="7" dataType="0009" accessType="ro" defaultValue="0150001-0100" actualValue="0150001-0100" PDOmapping="no"/>
        <CANopenObject index="100C" name="Guard-Zeit" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="100D" name="Lebensdauerfaktor" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="1010" name="Parameter speichern" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="7" actualValue="7" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Alle Parameter speichern" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Kommunikationsparameter speichern" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Anwendungsparameter speichern" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Werksparameter speichern" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1011" name="Standardparameter wiederherstellen" objectType="9" subNumber="7">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="6" actualValue="6" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Alle Standardparameter wiederherstellen" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Standard-Kommunikationsparameter wiederherstellen" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Standard-Anwendungsparameter wiederherstellen" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Herstellerparameter 1 wiederherstellen" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Herstellerparameter 2 wiederherstellen" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Herstellerparameter 3 wiederherstellen" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1014" name="COB-ID EMCY" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000081" actualValue="0x00000081" PDOmapping="no"/>
        <CANopenObject index="1016" name="Consumer-Heartbeat-Zeit" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Consumer-Heartbeat-Zeit 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1017" name="Producer-Heartbeat-Zeit" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="1018" name="Identität" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Hersteller-ID" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x004B5300" actualValue="0x004B5300" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Produktcode" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000030" actualValue="0x00000030" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Revisionsnummer" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00010000" actualValue="0x00010000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Seriennummer" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1029" name="Fehlerverhalten" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Kommunikationsfehler" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1200" name="SDO-Server-Parameter" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID Client an Server" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000601" actualValue="0x00000601" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="COB-ID Server an Client" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000581" actualValue="0x00000581" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1400" name="RPDO1 Kommunikationsparameter" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID des RPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000201" actualValue="0x00000201" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Übertragungsart" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1401" name="RPDO2 Kommunikationsparameter" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID des RPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x80000301" actualValue="0x80000301" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Übertragungsart" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1402" name="RPDO3 Kommunikationsparameter" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID des RPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x80000401" actualValue="0x80000401" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Übertragungsart" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1403" name="RPDO4 Kommunikationsparameter" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID des RPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x80000501" actualValue="0x80000501" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Übertragungsart" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1600" name="RPDO1 Mapping" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Anzahl abgebildeter Objekte" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Abgebildetes Objekt 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60400010" actualValue="0x60400010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Abgebildetes Objekt 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Abgebildetes Objekt 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Abgebildetes Objekt 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Abgebildetes Objekt 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Abgebildetes Objekt 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Abgebildetes Objekt 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Abgebildetes Objekt 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1601" name="RPDO2 Mapping" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Anzahl abgebildeter Objekte" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Abgebildetes Objekt 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60400010" actualValue="0x60400010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Abgebildetes Objekt 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60600008" actualValue="0x60600008" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Abgebildetes Objekt 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Abgebildetes Objekt 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Abgebildetes Objekt 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Abgebildetes Objekt 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Abgebildetes Objekt 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Abgebildetes Objekt 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1602" name="RPDO3 Mapping" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Anzahl abgebildeter Objekte" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Abgebildetes Objekt 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60400010" actualValue="0x60400010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Abgebildetes Objekt 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x607A0020" actualValue="0x607A0020" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Abgebildetes Objekt 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Abgebildetes Objekt 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Abgebildetes Objekt 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Abgebildetes Objekt 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Abgebildetes Objekt 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Abgebildetes Objekt 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1603" name="RPDO4 Mapping" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Anzahl abgebildeter Objekte" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Abgebildetes Objekt 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60400010" actualValue="0x60400010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Abgebildetes Objekt 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60FF0020" actualValue="0x60FF0020" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Abgebildetes Objekt 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Abgebildetes Objekt 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Abgebildetes Objekt 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Abgebildetes Objekt 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Abgebildetes Objekt 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Abgebildetes Objekt 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1800" name="TPDO1 Kommunikationsparameter" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID des TPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000181" actualValue="0x00000181" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Übertragungsart" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Sperrzeit" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Ereignis-Timer" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1801" name="TPDO2 Kommunikationsparameter" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID des TPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x80000281" actualValue="0x80000281" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Übertragungsart" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Sperrzeit" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Ereignis-Timer" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1802" name="TPDO3 Kommunikationsparameter" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID des TPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x80000381" actualValue="0x80000381" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Übertragungsart" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Sperrzeit" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Ereignis-Timer" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1803" name="TPDO4 Kommunikationsparameter" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID des TPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x80000481" actualValue="0x80000481" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Übertragungsart" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Sperrzeit" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Ereignis-Timer" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1A00" name="TPDO1 Mapping" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Anzahl abgebildeter Objekte" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Abgebildetes Objekt 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60410010" actualValue="0x60410010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Abgebildetes Objekt 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Abgebildetes Objekt 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Abgebildetes Objekt 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Abgebildetes Objekt 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Abgebildetes Objekt 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Abgebildetes Objekt 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Abgebildetes Objekt 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1A01" name="TPDO2 Mapping" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Anzahl abgebildeter Objekte" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Abgebildetes Objekt 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60410010" actualValue="0x60410010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Abgebildetes Objekt 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60610008" actualValue="0x60610008" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Abgebildetes Objekt 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Abgebildetes Objekt 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Abgebildetes Objekt 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Abgebildetes Objekt 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Abgebildetes Objekt 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Abgebildetes Objekt 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1A02" name="TPDO3 Mapping" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Anzahl abgebildeter Objekte" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Abgebildetes Objekt 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60410010" actualValue="0x60410010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Abgebildetes Objekt 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60640020" actualValue="0x60640020" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Abgebildetes Objekt 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Abgebildetes Objekt 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Abgebildetes Objekt 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Abgebildetes Objekt 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Abgebildetes Objekt 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Abgebildetes Objekt 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1A03" name="TPDO4 Mapping" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Anzahl abgebildeter Objekte" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Abgebildetes Objekt 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60410010" actualValue="0x60410010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Abgebildetes Objekt 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x606C0020" actualValue="0x606C0020" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Abgebildetes Objekt 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Abgebildetes Objekt 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Abgebildetes Objekt 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Abgebildetes Objekt 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Abgebildetes Objekt 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Abgebildetes Objekt 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2300" name="Ein- und Ausgänge" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Anzahl digitaler Eingänge" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="8" actualValue="8" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Anzahl digitaler Ausgänge" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Anzahl analoger Eingänge" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Analoge Eingänge als digitale" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="2" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2310" name="Konfiguration digitale Eingänge" objectType="9" subNumber="19">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="18" actualValue="18" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Eingänge unterer Endschalter" objectType="7" dataType="0005" accessType="rw" lowLimit="0x00" highLimit="0xFF" defaultValue="0x00" actualValue="0x00" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Eingänge oberer Endschalter" objectType="7" dataType="0005" accessType="rw" lowLimit="0x00" highLimit="0xFF" defaultValue="0x00" actualValue="0x00" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reaktion auf Endschalter" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="4" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Eingang Referenzschalter" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Eingangsoption" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="3" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Eingänge Schnellhalt" objectType="7" dataType="0005" accessType="rw" lowLimit="0x00" highLimit="0xFF" defaultValue="0x00" actualValue="0x00" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0E" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0F" name="Freigegebene Eingänge" objectType="7" dataType="0005" accessType="rw" lowLimit="0x00" highLimit="0xFF" defaultValue="0xFF" actualValue="0xFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="10" name="Low-aktive Eingänge" objectType="7" dataType="0005" accessType="rw" lowLimit="0x00" highLimit="0xFF" defaultValue="0x00" actualValue="0x00" PDOmapping="no"/>
          <CANopenSubObject subIndex="11" name="Eingangspegel" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="1" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="12" name="Eingangsfilter" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2311" name="Digitale Ein- und Ausgänge" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Digitale Eingänge logisch" objectType="7" dataType="0005" accessType="ro" lowLimit="0x00" highLimit="0xFF" defaultValue="0x00" actualValue="0x00" PDOmapping="optional"/>
          <CANopenSubObject subIndex="02" name="Digitale Eingänge physikalisch" objectType="7" dataType="0005" accessType="ro" lowLimit="0x00" highLimit="0xFF" defaultValue="0x00" actualValue="0x00" PDOmapping="optional"/>
          <CANopenSubObject subIndex="03" name="Digitale Ausgänge" objectType="7" dataType="0005" accessType="ro" lowLimit="0x00" highLimit="0xFF" defaultValue="0x00" actualValue="0x00" PDOmapping="optional"/>
          <CANopenSubObject subIndex="04" name="Befehl digitale Ausgänge" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2312" name="Konfiguration analoge Eingänge" objectType="9" subNumber="17">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="16" actualValue="16" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Analogparameter 1" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Analogparameter 2" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Filterzeit" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Analogparameter 8" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Analogparameter 9" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Analogparameter 10" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Analogparameter 11" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Analogparameter 12" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Analogparameter 13" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0E" name="Analogparameter 14" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0F" name="Analogparameter 15" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="10" name="Analogparameter 16" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2313" name="Analoge Eingänge" objectType="9" subNumber="27">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="26" actualValue="26" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Verstärkung" objectType="7" dataType="0004" accessType="rw" lowLimit="0x80000000" highLimit="0x7FFFFFFF" defaultValue="0x00010001" actualValue="0x00010001" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Offset" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Filterzeit 1" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Analogeingang 1" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="05" name="Auflösung 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="4096" actualValue="4096" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Untergrenze" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="-32768" actualValue="-32768" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Obergrenze" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="32767" actualValue="32767" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Analogparameter 8" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Analogparameter 9" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Modus 1" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="1" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0E" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0F" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="10" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="11" name="Verstärkung" objectType="7" dataType="0004" accessType="rw" lowLimit="0x80000000" highLimit="0x7FFFFFFF" defaultValue="0x00010001" actualValue="0x00010001" PDOmapping="no"/>
          <CANopenSubObject subIndex="12" name="Offset" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="13" name="Filterzeit 2" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="14" name="Analogeingang 2" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="15" name="Auflösung 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="4096" actualValue="4096" PDOmapping="no"/>
          <CANopenSubObject subIndex="16" name="Untergrenze" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="-32768" actualValue="-32768" PDOmapping="no"/>
          <CANopenSubObject subIndex="17" name="Obergrenze" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="32767" actualValue="32767" PDOmapping="no"/>
          <CANopenSubObject subIndex="18" name="Analogparameter 24" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="19" name="Analogparameter 25" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1A" name="Modus 2" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="1" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2315" name="Encodereingang 1" objectType="9" subNumber="11">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="10" actualValue="10" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Konfiguration" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0x9F07" defaultValue="0x0001" actualValue="0x0001" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Auflösung" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4194304" defaultValue="4096" actualValue="4096" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Indexposition" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Verstärkung" objectType="7" dataType="0004" accessType="rw" lowLimit="0x80000000" highLimit="0x7FFFFFFF" defaultValue="0x40004000" actualValue="0x40004000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Gespeicherte Position" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Bits Absolutwertgeber" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Drehzahl" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Filterzeit" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Rückführwinkel" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        </CANopenObject>
        <CANopenObject index="2316" name="Encodereingang 2" objectType="9" subNumber="10">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="9" actualValue="9" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Konfiguration" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0x0107" defaultValue="0x0000" actualValue="0x0000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Auflösung" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="2048" actualValue="2048" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Indexposition" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Verstärkung" objectType="7" dataType="0004" accessType="rw" lowLimit="0x80000000" highLimit="0x7FFFFFFF" defaultValue="0x40004000" actualValue="0x40004000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Gespeicherte Position" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Drehzahl" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Filterzeit" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2317" name="PWM-Eingang" objectType="9" subNumber="8">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="7" actualValue="7" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Nummer PWM-Eingang" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="2" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Frequenz" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Verstärkung" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00010001" actualValue="0x00010001" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Offset" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Auflösung" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2318" name="Sensorkonfiguration" objectType="9" subNumber="6">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Sensortyp" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="131" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Offsetabgleich" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Amplitudenabgleich" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1500" actualValue="1500" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2319" name="Encoderübersetzung" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Zähler" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Nenner" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2320" name="Fehlerregister" objectType="7" dataType="0006" accessType="ro" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="optional"/>
        <CANopenObject index="2321" name="Fehlerkonfiguration" objectType="9" subNumber="8">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="7" actualValue="7" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Fehlerparameter 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Fehlermaske" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xBFD3" defaultValue="0x1FC3" actualValue="0x1FC3" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Fehlerparameter 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Fehlerparameter 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Fehlerparameter 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Fehlerparameter 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Fehlerparameter 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2322" name="Interpretererweiterung" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2324" name="Gerätestatus" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Gerätestatuswort" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="optional"/>
          <CANopenSubObject subIndex="02" name="Verzögerung der Blockiererkennung" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="200" actualValue="200" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2325" name="Spannungsüberwachung" objectType="9" subNumber="8">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="7" actualValue="7" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Versorgungsspannung" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="4800" actualValue="4800" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Unterspannungsschwelle" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1800" actualValue="1800" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Höchste Überspannungsschwelle" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="6000" actualValue="6000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Überspannungsschwelle" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="5500" actualValue="5500" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Filterzeit" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="10" actualValue="10" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Elektronikversorgung" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="2400" actualValue="2400" PDOmapping="optional"/>
          <CANopenSubObject subIndex="07" name="Motorversorgung" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="4800" actualValue="4800" PDOmapping="optional"/>
        </CANopenObject>
        <CANopenObject index="2326" name="Temperaturen" objectType="9" subNumber="12">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="11" actualValue="11" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Prozessortemperatur" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="35" actualValue="35" PDOmapping="optional"/>
          <CANopenSubObject subIndex="02" name="Endstufentemperatur" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="30" actualValue="30" PDOmapping="optional"/>
          <CANopenSubObject subIndex="03" name="Motorwicklungstemperatur" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="optional"/>
          <CANopenSubObject subIndex="04" name="Temperatur 4" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Temperatur 5" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Temperatur 6" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Temperatur 7" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Warnschwelle Temperatur" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="80" actualValue="80" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Abschaltschwelle Temperatur" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="90" actualValue="90" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Temperatur 10" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Motortemperatursensor" objectType="7" dataType="0003" accessType="rw" lowLimit="0" highLimit="1" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2327" name="Nennströme des Geräts" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Dauerstrom" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="5000" actualValue="5000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Spitzenstrom" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="10000" actualValue="10000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Spannungsgrenze" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="4800" actualValue="4800" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2328" name="Thermisches Motormodell" objectType="9" subNumber="10">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="9" actualValue="9" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Modell" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="1" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Wicklungswiderstand" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Zeitkonstante" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Thermischer Widerstand 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Thermische Zeitkonstante 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Thermischer Widerstand 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Thermische Zeitkonstante 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Thermischer Widerstand 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Thermischer Widerstand 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2329" name="Motordaten" objectType="9" subNumber="15">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="14" actualValue="14" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Nennstrom" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Dauerstrom" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Spitzenstrom" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Drehmomentkonstante" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Induktivität" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Induktivität 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Polpaarzahl" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Kommutierungsversatz" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Rotorträgheitsmoment" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Lastträgheitsmoment" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Motorart" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Polteilung" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="60" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Zusatzinduktivität" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0E" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="232A" name="Motorkennwerte" objectType="9" subNumber="10">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="9" actualValue="9" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Widerstand" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Reibmoment" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Viskose Reibung" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Thermischer Widerstand" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Thermischer Widerstand 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Thermische Zeitkonstante" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Thermische Zeitkonstante 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Umgebungstemperatur" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="40" actualValue="40" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Montage" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="99" defaultValue="30" actualValue="30" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2330" name="Signalquellen" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Kommutierungssensor" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="4" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Geschwindigkeitsrückführung" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="24" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Positionsrückführung" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="13" defaultValue="3" actualValue="3" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2331" name="Sollwertquellen" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Sollwertquelle Spannung" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="10" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Sollwertquelle Drehmoment" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="10" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Sollwertquelle Geschwindigkeit" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="10" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Sollwertquelle Position" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="10" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2332" name="Interpolationsrate" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="10" actualValue="10" PDOmapping="no"/>
        <CANopenObject index="233A" name="Sensorkalibrierung" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Kalibrierung 1" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Kalibrierung 2" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="233F" name="Optionsbits" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0x80FF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="no"/>
        <CANopenObject index="2340" name="Kommutierung" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="8" actualValue="8" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Kommutierungsart" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Ausgang Phase U" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x8000" actualValue="0x8000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Ausgang Phase V" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x8000" actualValue="0x8000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Ausgang Phase W" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x8000" actualValue="0x8000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2341" name="Sollspannung" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="2342" name="Stromregler" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Verstärkung" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="500" actualValue="500" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Nachstellzeit" objectType="7" dataType="0006" accessType="rw" lowLimit="150" highLimit="2600" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2343" name="Flussregler" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Verstärkung" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="500" actualValue="500" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Nachstellzeit" objectType="7" dataType="0006" accessType="rw" lowLimit="150" highLimit="2600" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2344" name="Geschwindigkeitsregler" objectType="9" subNumber="7">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="6" actualValue="6" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Verstärkung" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Nachstellzeit" objectType="7" dataType="0006" accessType="rw" lowLimit="20" highLimit="1000" defaultValue="200" actualValue="200" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Geschwindigkeitsschwelle" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Filterzeit" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Geschwindigkeitsgrenze" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="8388607" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Integralanteil" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="2" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2345" name="Geschwindigkeitsfilter" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Istwertfilter" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Anzeigefilter" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2346" name="Geschwindigkeitssollwert" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Sollwertfilter" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Sollwert vom Eingang" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2347" name="Verstärkungsanpassung" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Faktor" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Geschwindigkeitsverstärkung" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2348" name="Positionsregler" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Verstärkung" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="20" actualValue="20" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2349" name="Stromvorsteuerung" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Faktor" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="128" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Verzögerung" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="234A" name="Geschwindigkeitsvorsteuerung" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Faktor" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="128" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Verzögerung" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="234B" name="Beobachter" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Zeitkonstante 1" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Zeitkonstante 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="234C" name="Stromskalierung" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Skalierung 1" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Skalierung 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Skalierung 3" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2350" name="Drehmomentgrenze der Referenzfahrt" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="6000" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        <CANopenObject index="2351" name="Drehmomentrampe Schnellhalt" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="6000" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        <CANopenObject index="2360" name="Endstufe" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="8" actualValue="8" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Strom 1" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="02" name="Strom 2" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="03" name="Strom 3" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="04" name="Strom 4" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="05" name="Drehzahl" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="06" name="Position" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="07" name="Reserviert" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Sensorwinkel" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        </CANopenObject>
        <CANopenObject index="2370" name="Trace-Konfiguration" objectType="9" subNumber="11">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="10" actualValue="10" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Triggerquelle" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Triggerschwelle" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Triggerverzögerung" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Steuerwort" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Anzahl Abtastwerte" objectType="7" dataType="0006" accessType="rw" lowLimit="1" highLimit="2048" defaultValue="512" actualValue="512" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Abtastintervall" objectType="7" dataType="0005" accessType="rw" lowLimit="1" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Quellkanal 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Quellkanal 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Quellkanal 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Quellkanal 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2371" name="Trace-Status" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Statuswort" objectType="7" dataType="0006" accessType="ro" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2372" name="Logischer Trace-Trigger" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="UND-Maske" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="ODER-Maske" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2373" name="Ausgabemodus" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Ausgabemodus" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="3" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2378" name="Trigger 1" objectType="9" subNumber="6">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Verzögerung" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Impulsdauer" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Quelle" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2379" name="Trigger 2" objectType="9" subNumber="6">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Verzögerung" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Impulsdauer" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Quelle" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="237A" name="Trigger 3" objectType="9" subNumber="6">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Verzögerung" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Impulsdauer" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Quelle" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="237B" name="Trigger 4" objectType="9" subNumber="6">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Verzögerung" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Impulsdauer" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Quelle" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2381" name="Hochlauffunktion" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="8" actualValue="8" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Drehzahlgrenze" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Zeit" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Stromvorgabe" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Vorbereiten" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Start" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Zeitgrenze" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Durchläufe" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="238F" name="Reserviert 238F" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2390" name="Sicher abgeschaltetes Moment" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="STO-Status" objectType="7" dataType="0005" accessType="ro" lowLimit="0x00" highLimit="0xFF" defaultValue="0x10" actualValue="0x10" PDOmapping="optional"/>
          <CANopenSubObject subIndex="02" name="STO zurücksetzen" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2400" name="Kommunikation" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="8" actualValue="8" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="CAN-Bitrate" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="9" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="RS232-Bitrate" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="3" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Knotennummer" objectType="7" dataType="0005" accessType="rw" lowLimit="1" highLimit="127" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Optionen" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0x00078303" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="RS232-Netzwerkmodus" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Explizite Geräte-ID" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2405" name="Firmwareversion" objectType="7" dataType="0009" accessType="ro" defaultValue="0150001-0100" actualValue="0150001-0100" PDOmapping="no"/>
        <CANopenObject index="2406" name="Firmwarerevision" objectType="7" dataType="0007" accessType="ro" lowLimit="0" highLimit="4294967295" defaultValue="3000" actualValue="3000" PDOmapping="no"/>
        <CANopenObject index="2407" name="Firmware-Subrevision" objectType="7" dataType="0007" accessType="ro" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2408" name="Konfigurationsnummer" objectType="7" dataType="0007" accessType="ro" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2410" name="Zugriff" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Zugriffswort" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2501" name="Ergebnisse der Hallsensor-Anpassung" objectType="9" subNumber="7">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="6" actualValue="6" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Ergebnis 1" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Ergebnis 2" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Ergebnis 3" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Ergebnis 4" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Ergebnis 5" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Ergebnis 6" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2502" name="Zeitkonstanten" objectType="9" subNumber="14">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="13" actualValue="13" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Filterzeit der Anzeige" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="20" actualValue="20" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Zeitkonstante 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Zeitkonstante 3" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Zeitkonstante 4" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Zeitkonstante 5" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Zeitkonstante 6" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Zeitkonstante 7" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Zeitkonstante 8" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Zeitkonstante 9" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Zeitkonstante 10" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Zeitkonstante 11" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Zeitkonstante 12" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Elektrische Zeitkonstante" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2503" name="Trace-Zustand" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2504" name="Trace-Kanäle" objectType="9" subNumber="13">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="12" actualValue="12" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Kanal 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Kanal 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Kanal 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Kanal 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Kanal 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Kanal 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Kanal 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Kanal 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Kanal 9" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Kanal 10" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Kanal 11" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Kanal 12" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2505" name="Trace-Trigger" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Triggerquelle" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Triggerpegel" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Triggermodus" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Vortrigger" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2506" name="Encoderkompensation" objectType="9" subNumber="65">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="64" actualValue="64" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Tabelleneintrag 1" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Tabelleneintrag 2" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Tabelleneintrag 3" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Tabelleneintrag 4" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Tabelleneintrag 5" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Tabelleneintrag 6" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Tabelleneintrag 7" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Tabelleneintrag 8" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Tabelleneintrag 9" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Tabelleneintrag 10" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Tabelleneintrag 11" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Tabelleneintrag 12" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Tabelleneintrag 13" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0E" name="Tabelleneintrag 14" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0F" name="Tabelleneintrag 15" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="10" name="Tabelleneintrag 16" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="11" name="Tabelleneintrag 17" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="12" name="Tabelleneintrag 18" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="13" name="Tabelleneintrag 19" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="14" name="Tabelleneintrag 20" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="15" name="Tabelleneintrag 21" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="16" name="Tabelleneintrag 22" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="17" name="Tabelleneintrag 23" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="18" name="Tabelleneintrag 24" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="19" name="Tabelleneintrag 25" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1A" name="Tabelleneintrag 26" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1B" name="Tabelleneintrag 27" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1C" name="Tabelleneintrag 28" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1D" name="Tabelleneintrag 29" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1E" name="Tabelleneintrag 30" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1F" name="Tabelleneintrag 31" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="20" name="Tabelleneintrag 32" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="21" name="Tabelleneintrag 33" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="22" name="Tabelleneintrag 34" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="23" name="Tabelleneintrag 35" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="24" name="Tabelleneintrag 36" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="25" name="Tabelleneintrag 37" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="26" name="Tabelleneintrag 38" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="27" name="Tabelleneintrag 39" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="28" name="Tabelleneintrag 40" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="29" name="Tabelleneintrag 41" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2A" name="Tabelleneintrag 42" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2B" name="Tabelleneintrag 43" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2C" name="Tabelleneintrag 44" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2D" name="Tabelleneintrag 45" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2E" name="Tabelleneintrag 46" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2F" name="Tabelleneintrag 47" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="30" name="Tabelleneintrag 48" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="31" name="Tabelleneintrag 49" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="32" name="Tabelleneintrag 50" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="33" name="Tabelleneintrag 51" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="34" name="Tabelleneintrag 52" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="35" name="Tabelleneintrag 53" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="36" name="Tabelleneintrag 54" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="37" name="Tabelleneintrag 55" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="38" name="Tabelleneintrag 56" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="39" name="Tabelleneintrag 57" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3A" name="Tabelleneintrag 58" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3B" name="Tabelleneintrag 59" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3C" name="Tabelleneintrag 60" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3D" name="Tabelleneintrag 61" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3E" name="Tabelleneintrag 62" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3F" name="Tabelleneintrag 63" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="40" name="Tabelleneintrag 64" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2507" name="Kommutierungsabgleich" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Befehl" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Elektrischer Winkel" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Relativwert" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Zustand" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="250A" name="Schaltfrequenz" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
        <CANopenObject index="250F" name="Direkte Phasenausgabe" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="1" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2600" name="Getriebe" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Zähler" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Nenner" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2601" name="Lastübertragung" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Typ" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Zähler" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Nenner" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2602" name="Komponentennamen" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Name des Getriebes" objectType="7" dataType="0009" accessType="rw" defaultValue="-" actualValue="-" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Name des Encoders" objectType="7" dataType="0009" accessType="rw" defaultValue="-" actualValue="-" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2603" name="Benutzereinheiten" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Bezug" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Einheitentexte" objectType="7" dataType="0009" accessType="rw" defaultValue="" actualValue="" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2604" name="Nennspannung" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="4800" actualValue="4800" PDOmapping="no"/>
        <CANopenObject index="2605" name="Konfigurationsbits" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        <CANopenObject index="2610" name="Benutzertexte" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Antriebsname" objectType="7" dataType="0009" accessType="rw" defaultValue="" actualValue="" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Standort" objectType="7" dataType="0009" accessType="rw" defaultValue="" actualValue="" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Benutzernummer" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="3000" name="Programmstartadressen" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="8" actualValue="8" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Startadresse 1" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Startadresse 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Startadresse 3" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Startadresse 4" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Startadresse 5" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Startadresse 6" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Startadresse 7" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Startadresse 8" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="3001" name="Programminterpreter" objectType="9" subNumber="11">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="10" actualValue="10" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Befehl" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Aktuelles Programm" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Ausführungsposition" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Interpreterzustand" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Haltepunkt" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Programmtext" objectType="7" dataType="0009" accessType="rw" defaultValue="" actualValue="" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Endegrund" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Reserviert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Größtes Programm" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="8192" actualValue="8192" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="3002" name="Autostart-Programm" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="3003" name="Schlüssel des Programmspeichers" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        <CANopenObject index="3004" name="Programmvariable" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Variablennummer" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="25" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Variablenwert" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="3006" name="Aufrufstapel" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Aufrufstapeltiefe" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="8" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Aufrufstapel-Eintrag 1" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Aufrufstapel-Eintrag 2" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Aufrufstapel-Eintrag 3" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Aufrufstapel-Eintrag 4" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Aufrufstapel-Eintrag 5" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Aufrufstapel-Eintrag 6" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Aufrufstapel-Eintrag 7" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Aufrufstapel-Eintrag 8" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="3010" name="Programmparameter" objectType="9" subNumber="17">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="16" actualValue="16" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Parameter 1" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Parameter 2" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Parameter 3" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Parameter 4" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Parameter 5" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Parameter 6" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Parameter 7" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Parameter 8" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Parameter 9" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Parameter 10" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Parameter 11" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Parameter 12" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Parameter 13" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0E" name="Parameter 14" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0F" name="Parameter 15" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="10" name="Parameter 16" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="6007" name="Reaktion auf Verbindungsabbruch" objectType="7" dataType="0003" accessType="rw" lowLimit="0" highLimit="3" defaultValue="1" actualValue="1" PDOmapping="no"/>
        <CANopenObject index="603F" name="Fehlercode" objectType="7" dataType="0006" accessType="ro" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="optional"/>
        <CANopenObject index="6040" name="Steuerwort" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="optional"/>
        <CANopenObject index="6041" name="Statuswort" objectType="7" dataType="0006" accessType="ro" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0250" actualValue="0x0250" PDOmapping="optional"/>
        <CANopenObject index="605A" name="Reaktion auf Schnellhalt" objectType="7" dataType="0003" accessType="rw" lowLimit="0" highLimit="8" defaultValue="2" actualValue="2" PDOmapping="no"/>
        <CANopenObject index="605B" name="Reaktion auf Shutdown" objectType="7" dataType="0003" accessType="rw" lowLimit="0" highLimit="1" defaultValue="1" actualValue="1" PDOmapping="no"/>
        <CANopenObject index="605C" name="Reaktion auf Disable Operation" objectType="7" dataType="0003" accessType="rw" lowLimit="0" highLimit="1" defaultValue="1" actualValue="1" PDOmapping="no"/>
        <CANopenObject index="605D" name="Reaktion auf Halt" objectType="7" dataType="0003" accessType="rw" lowLimit="1" highLimit="4" defaultValue="1" actualValue="1" PDOmapping="no"/>
        <CANopenObject index="605E" name="Reaktion auf Fehler" objectType="7" dataType="0003" accessType="rw" lowLimit="0" highLimit="4" defaultValue="2" actualValue="2" PDOmapping="no"/>
        <CANopenObject index="6060" name="Betriebsart" objectType="7" dataType="0002" accessType="rw" lowLimit="-6" highLimit="10" defaultValue="1" actualValue="1" PDOmapping="optional"/>
        <CANopenObject index="6061" name="Aktuelle Betriebsart" objectType="7" dataType="0002" accessType="ro" lowLimit="-128" highLimit="127" defaultValue="1" actualValue="1" PDOmapping="optional"/>
        <CANopenObject index="6062" name="Positionsvorgabe" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="6063" name="Istposition intern" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="6064" name="Istposition" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="6065" name="Schleppfehlerfenster" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="2000" actualValue="2000" PDOmapping="no"/>
        <CANopenObject index="6066" name="Schleppfehlerzeit" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="100" actualValue="100" PDOmapping="no"/>
        <CANopenObject index="6067" name="Positionsfenster" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="100" actualValue="100" PDOmapping="no"/>
        <CANopenObject index="6068" name="Verweilzeit Positionsfenster" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="10" actualValue="10" PDOmapping="no"/>
        <CANopenObject index="606B" name="Geschwindigkeitsvorgabe" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="606C" name="Istgeschwindigkeit" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="606D" name="Geschwindigkeitsfenster" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="20" actualValue="20" PDOmapping="no"/>
        <CANopenObject index="606E" name="Verweilzeit Geschwindigkeitsfenster" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="10" actualValue="10" PDOmapping="no"/>
        <CANopenObject index="606F" name="Geschwindigkeitsschwelle" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="10" actualValue="10" PDOmapping="no"/>
        <CANopenObject index="6070" name="Zeit Geschwindigkeitsschwelle" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="10" actualValue="10" PDOmapping="no"/>
        <CANopenObject index="6071" name="Solldrehmoment" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="6072" name="Maximales Drehmoment" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="3000" actualValue="3000" PDOmapping="no"/>
        <CANopenObject index="6074" name="Drehmomentvorgabe" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="6077" name="Istdrehmoment" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="6078" name="Iststrom" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="607A" name="Zielposition" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="607B" name="Positionsbereich" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Untere Bereichsgrenze" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Obere Bereichsgrenze" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="607C" name="Referenzversatz" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="607D" name="Software-Positionsgrenzen" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Untere Positionsgrenze" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Obere Positionsgrenze" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="607E" name="Polarität" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="607F" name="Maximale Profilgeschwindigkeit" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="10000" actualValue="10000" PDOmapping="no"/>
        <CANopenObject index="6080" name="Maximale Motordrehzahl" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="10000" actualValue="10000" PDOmapping="no"/>
        <CANopenObject index="6081" name="Profilgeschwindigkeit" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="optional"/>
        <CANopenObject index="6083" name="Profilbeschleunigung" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="32767" defaultValue="10000" actualValue="10000" PDOmapping="optional"/>
        <CANopenObject index="6084" name="Profilverzögerung" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="32767" defaultValue="10000" actualValue="10000" PDOmapping="optional"/>
        <CANopenObject index="6085" name="Schnellhalt-Verzögerung" objectType="7" dataType="0007" accessType="rw" lowLimit="10" highLimit="32767" defaultValue="10000" actualValue="10000" PDOmapping="no"/>
        <CANopenObject index="6086" name="Profiltyp" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="608F" name="Auflösung Positionsgeber" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Geberinkremente" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="4096" actualValue="4096" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Motorumdrehungen" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="6090" name="Auflösung Geschwindigkeitsgeber" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Geberinkremente pro Sekunde" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="4096" actualValue="4096" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Motorumdrehungen pro Sekunde" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="6091" name="Getriebeübersetzung" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Motorumdrehungen" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Wellenumdrehungen" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="6092" name="Vorschubkonstante" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Vorschub" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Wellenumdrehungen" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="6096" name="Geschwindigkeitsfaktor" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Zähler" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Nenner" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="6098" name="Referenzfahrtmethode" objectType="7" dataType="0002" accessType="rw" lowLimit="-4" highLimit="37" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="6099" name="Referenzfahrtgeschwindigkeiten" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Geschwindigkeit der Schaltersuche" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="100" actualValue="100" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Geschwindigkeit der Nullpunktsuche" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="10" actualValue="10" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="609A" name="Referenzfahrtbeschleunigung" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        <CANopenObject index="60B0" name="Positionsversatz" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="60B1" name="Geschwindigkeitsversatz" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="60B2" name="Drehmomentversatz" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="60B8" name="Messtasterfunktion" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="no"/>
        <CANopenObject index="60C5" name="Maximale Beschleunigung" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="100000" actualValue="100000" PDOmapping="no"/>
        <CANopenObject index="60C6" name="Maximale Verzögerung" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="100000" actualValue="100000" PDOmapping="no"/>
        <CANopenObject index="60E0" name="Positive Drehmomentgrenze" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="6000" defaultValue="3000" actualValue="3000" PDOmapping="no"/>
        <CANopenObject index="60E1" name="Negative Drehmomentgrenze" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="6000" defaultValue="3000" actualValue="3000" PDOmapping="no"/>
        <CANopenObject index="60F2" name="Positionieroptionen" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="60F4" name="Aktueller Schleppfehler" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="60FD" name="Digitale Eingänge" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="optional"/>
        <CANopenObject index="60FE" name="Digitale Ausgänge" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Höchster unterstützter Subindex" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Physikalische Ausgänge" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="optional"/>
          <CANopenSubObject subIndex="02" name="Bitmaske" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="60FF" name="Sollgeschwindigkeit" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="6403" name="Katalognummer Motor" objectType="7" dataType="0009" accessType="rw" defaultValue="-" actualValue="-" PDOmapping="no"/>
        <CANopenObject index="6502" name="Unterstützte Betriebsarten" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x000003ED" actualValue="0x000003ED" PDOmapping="no"/>
        <CANopenObject index="6503" name="Katalognummer Antrieb" objectType="7" dataType="0009" accessType="ro" defaultValue="VX5" actualValue="VX5" PDOmapping="no"/>
        </CANopenObjectList>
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
        <deviceCommissioning nodeID="1" nodeName="VX5" actualBaudRate="1000 Kbps" CANopenManager="false"/>
      </NetworkManagement>
    </ProfileBody>
  </ISO15745Profile>
</ISO15745ProfileContainer>
