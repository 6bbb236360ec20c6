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
        <CANopenObject index="1000" name="Device type" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00020192" actualValue="0x00020192" PDOmapping="no"/>
        <CANopenObject index="1001" name="Error register" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="1008" name="Manufacturer device name" objectType="7" dataType="0009" accessType="ro" defaultValue="VX5" actualValue="VX5" PDOmapping="no"/>
        <CANopenObject index="1009" name="Manufacturer hardware version" objectType="7" dataType="0009" accessType="ro" defaultValue="1.00" actualValue="1.00" PDOmapping="no"/>
        <CANopenObject index="100A" name="Manufacturer software version" objectType="7" dataType="0009" accessType="ro" defaultValue="0150001-0100" actualValue="0150001-0100" PDOmapping="no"/>
        <CANopenObject index="100C" name="Guard time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="100D" name="Life time factor" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="1010" name="Store parameters" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Save all parameters" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Save communication parameters" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Save application parameters" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1011" name="Restore default parameters" objectType="9" subNumber="7">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="6" actualValue="6" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Restore all default parameters" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Restore communication default parameters" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Restore application default parameters" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Restore manufacturer parameters 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Restore manufacturer parameters 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Restore manufacturer parameters 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1014" name="COB-ID EMCY" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000081" actualValue="0x00000081" PDOmapping="no"/>
        <CANopenObject index="1017" name="Producer heartbeat time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="1018" name="Identity object" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Vendor-ID" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x004B5300" actualValue="0x004B5300" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Product code" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00060500" actualValue="0x00060500" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Revision number" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00010064" actualValue="0x00010064" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Serial number" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1029" name="Error behaviour" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Communication error" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1200" name="SDO server parameter" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID client to server" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000601" actualValue="0x00000601" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="COB-ID server to client" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000581" actualValue="0x00000581" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1400" name="RPDO1 communication parameter" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID used by RPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000201" actualValue="0x00000201" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Transmission type" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1401" name="RPDO2 communication parameter" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID used by RPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x80000301" actualValue="0x80000301" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Transmission type" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1402" name="RPDO3 communication parameter" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID used by RPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x80000401" actualValue="0x80000401" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Transmission type" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1403" name="RPDO4 communication parameter" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID used by RPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x80000501" actualValue="0x80000501" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Transmission type" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1600" name="RPDO1 mapping parameter" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Application object 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60400010" actualValue="0x60400010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Application object 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Application object 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Application object 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Application object 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Application object 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Application object 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Application object 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1601" name="RPDO2 mapping parameter" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Application object 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60400010" actualValue="0x60400010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Application object 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60600008" actualValue="0x60600008" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Application object 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Application object 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Application object 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Application object 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Application object 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Application object 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1602" name="RPDO3 mapping parameter" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Application object 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60400010" actualValue="0x60400010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Application object 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x607A0020" actualValue="0x607A0020" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Application object 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Application object 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Application object 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Application object 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Application object 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Application object 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1603" name="RPDO4 mapping parameter" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Application object 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60400010" actualValue="0x60400010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Application object 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60FF0020" actualValue="0x60FF0020" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Application object 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Application object 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Application object 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Application object 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Application object 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Application object 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1800" name="TPDO1 communication parameter" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID used by TPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000181" actualValue="0x00000181" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Transmission type" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Inhibit time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Event timer" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1801" name="TPDO2 communication parameter" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID used by TPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x80000281" actualValue="0x80000281" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Transmission type" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Inhibit time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Event timer" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1802" name="TPDO3 communication parameter" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID used by TPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x80000381" actualValue="0x80000381" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Transmission type" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Inhibit time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Event timer" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1803" name="TPDO4 communication parameter" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="COB-ID used by TPDO" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x80000481" actualValue="0x80000481" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Transmission type" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="255" actualValue="255" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Inhibit time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Event timer" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1A00" name="TPDO1 mapping parameter" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Application object 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60410010" actualValue="0x60410010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Application object 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Application object 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Application object 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Application object 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Application object 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Application object 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Application object 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1A01" name="TPDO2 mapping parameter" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Application object 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60410010" actualValue="0x60410010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Application object 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60610008" actualValue="0x60610008" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Application object 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Application object 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Application object 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Application object 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Application object 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Application object 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1A02" name="TPDO3 mapping parameter" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Application object 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60410010" actualValue="0x60410010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Application object 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60640020" actualValue="0x60640020" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Application object 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Application object 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Application object 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Application object 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Application object 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Application object 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1A03" name="TPDO4 mapping parameter" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Application object 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x60410010" actualValue="0x60410010" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Application object 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x606C0020" actualValue="0x606C0020" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Application object 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Application object 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Application object 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Application object 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Application object 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Application object 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2300" name="Inputs and outputs" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Digital input count" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="8" actualValue="8" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Digital output count" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Analog input count" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Analog inputs used as digital inputs" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2310" name="Digital input configuration" objectType="9" subNumber="19">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="18" actualValue="18" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Positive limit switch" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Negative limit switch" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Limit switch reaction" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Home switch" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Input 5 function" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Quick stop input" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0E" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0F" name="Input mask" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="65535" actualValue="65535" PDOmapping="no"/>
          <CANopenSubObject subIndex="10" name="Input polarity" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="11" name="Input level" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="12" name="Input filter" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2311" name="Digital output configuration" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Output 1 function" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Output 2 function" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Output mask" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Output polarity" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2312" name="Analog input configuration" objectType="9" subNumber="17">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="16" actualValue="16" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Analog parameter 1" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Analog parameter 2" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Filter time" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Analog parameter 8" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Analog parameter 9" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Analog parameter 10" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Analog parameter 11" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Analog parameter 12" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Analog parameter 13" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0E" name="Analog parameter 14" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0F" name="Analog parameter 15" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="10" name="Analog parameter 16" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2313" name="Analog feedback" objectType="9" subNumber="27">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="26" actualValue="26" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Set-point scaling 1" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Set-point scaling 2" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Feedback parameter 3" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Feedback parameter 4" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Resolution" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="4096" actualValue="4096" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Set-point scaling 3" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Set-point scaling 4" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Feedback parameter 8" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Feedback parameter 9" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Feedback parameter 10" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Feedback parameter 11" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Feedback parameter 12" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Feedback parameter 13" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0E" name="Feedback parameter 14" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0F" name="Feedback parameter 15" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="10" name="Feedback parameter 16" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="11" name="Feedback parameter 17" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="12" name="Feedback parameter 18" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="13" name="Feedback parameter 19" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="14" name="Feedback parameter 20" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="15" name="Resolution 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="4096" actualValue="4096" PDOmapping="no"/>
          <CANopenSubObject subIndex="16" name="Feedback parameter 22" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="17" name="Feedback parameter 23" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="18" name="Feedback parameter 24" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="19" name="Feedback parameter 25" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1A" name="Feedback parameter 26" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2315" name="Encoder input 1" objectType="9" subNumber="11">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="10" actualValue="10" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Configuration" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0001" actualValue="0x0001" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Resolution" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="4096" actualValue="4096" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Index position" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Position" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Latched position" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Absolute encoder resolution" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Speed" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Filter time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Recorder channel" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2316" name="Encoder input 2" objectType="9" subNumber="10">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="9" actualValue="9" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Configuration" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Resolution" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="2048" actualValue="2048" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Index position" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Position" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Latched position" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Speed" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Filter time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2317" name="Pulse input" objectType="9" subNumber="8">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="7" actualValue="7" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Enable input" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Frequency" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Mode" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Filter" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Resolution" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2318" name="Sensor supervision" objectType="9" subNumber="6">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Sensor type" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Supervision" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Maximum speed" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1500" actualValue="1500" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2319" name="Sensor offsets" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Offset 1" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Offset 2" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2320" name="Error mask" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
        <CANopenObject index="2321" name="Warning configuration" objectType="9" subNumber="8">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="7" actualValue="7" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Warning parameter 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Warning parameter 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Warning parameter 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Warning parameter 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Warning parameter 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Warning parameter 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Warning parameter 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2322" name="Error history" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        <CANopenObject index="2324" name="Device status" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Status bits" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Block detection delay" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="200" actualValue="200" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2325" name="Voltage supervision" objectType="9" subNumber="8">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="7" actualValue="7" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Supply voltage" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="2400" actualValue="2400" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Undervoltage threshold" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1800" actualValue="1800" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Minimum voltage" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Overvoltage threshold" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="5500" actualValue="5500" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Filter time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="10" actualValue="10" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Ballast voltage" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="5000" actualValue="5000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Ballast hysteresis" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="100" actualValue="100" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2326" name="Temperatures" objectType="9" subNumber="12">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="11" actualValue="11" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Temperature 1" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Temperature 2" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Temperature 3" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Temperature 4" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Temperature 5" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Temperature 6" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Temperature 7" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Temperature 8" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Temperature 9" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Temperature 10" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Temperature sensor selection" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2327" name="Current limits" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Peak current" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="10000" actualValue="10000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Continuous current" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="5000" actualValue="5000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Voltage limit" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="4800" actualValue="4800" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2328" name="Motor thermal model" objectType="9" subNumber="10">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="9" actualValue="9" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Model" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Winding resistance" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Time constant" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Thermal resistance 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Thermal time 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Thermal resistance 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Thermal time 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Thermal resistance 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Thermal resistance 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2329" name="Motor data" objectType="9" subNumber="15">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="14" actualValue="14" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Rated current" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="3000" actualValue="3000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Continuous stall current" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="3000" actualValue="3000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Peak current" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="9000" actualValue="9000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Torque constant" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="50" actualValue="50" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Inductance" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="500" actualValue="500" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Inductance 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="500" actualValue="500" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Pole pairs" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Commutation offset" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Rotor inertia" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Load inertia" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Motor kind" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Pole pitch" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Extra inductance" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0E" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="232A" name="Motor characteristics" objectType="9" subNumber="10">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="9" actualValue="9" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Resistance" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Friction torque" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Viscous friction" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Thermal resistance" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Winding temperature" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Thermal time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Thermal time 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Maximum temperature" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="120" actualValue="120" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Torque reserve" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2330" name="Signal sources" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Commutation sensor" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Velocity feedback" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Position feedback" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2331" name="Setpoint sources" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Torque setpoint source" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Velocity setpoint source" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Position setpoint source" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Gear setpoint source" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2332" name="Commutation delay" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="233A" name="Sensor calibration" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Calibration 1" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Calibration 2" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="233F" name="Configuration flags" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x8000" actualValue="0x8000" PDOmapping="no"/>
        <CANopenObject index="2340" name="Commutation" objectType="9" subNumber="7">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="6" actualValue="6" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Commutation type" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Commutation found" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2341" name="Target voltage" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2342" name="Current controller" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Gain" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="500" actualValue="500" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Integral time" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2343" name="Flux controller" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Gain" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="500" actualValue="500" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Integral time" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2344" name="Velocity controller" objectType="9" subNumber="7">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="6" actualValue="6" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Gain" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Integral time" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="200" actualValue="200" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Gain at standstill" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Filter time" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Gain scaling" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Integral mode" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2345" name="Velocity filters" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Setpoint filter" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Actual value filter" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2346" name="Position controller" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Gain" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="100" actualValue="100" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Feed forward" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2347" name="Feed forward" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Velocity feed forward" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Acceleration feed forward" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2348" name="Acceleration filter" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Filter frequency" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2349" name="Torque filter" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Filter type" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Filter time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="234A" name="Notch filter" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Filter type" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Filter time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="234B" name="Observer" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Time constant 1" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Time constant 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="234C" name="Current scaling" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Scaling 1" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Scaling 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Scaling 3" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2350" name="Homing torque limit" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        <CANopenObject index="2351" name="Torque ramp quick stop" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        <CANopenObject index="2360" name="Power stage" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="8" actualValue="8" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Current 1" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Current 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Current 3" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Current 4" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Speed" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Position" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2370" name="Trace configuration" objectType="9" subNumber="11">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="10" actualValue="10" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Trigger source" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Trigger threshold" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Trigger delay" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Control word" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Number of samples" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="512" actualValue="512" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Sample interval" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Source channel 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Source channel 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Source channel 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Source channel 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2371" name="Trace status" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Status word" objectType="7" dataType="0006" accessType="ro" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2372" name="Trace logic trigger" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="AND mask" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="OR mask" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2373" name="Output mode" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Output mode" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2378" name="Trigger 1" objectType="9" subNumber="6">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Delay" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Pulse time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Source" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2379" name="Trigger 2" objectType="9" subNumber="6">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Delay" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Pulse time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Source" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="237A" name="Trigger 3" objectType="9" subNumber="6">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Delay" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Pulse time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Source" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="237B" name="Trigger 4" objectType="9" subNumber="6">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Delay" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Pulse time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Source" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2381" name="Standstill" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="8" actualValue="8" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Speed threshold" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Current" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Delay" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="238F" name="Reserved 238F" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2390" name="Reserved 2390" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2400" name="Communication" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="8" actualValue="8" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="CAN bit rate" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="RS232 bit rate" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Node number" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Options" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Reserved" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2404" name="Heartbeat consumer" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2405" name="Bus timeout" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2406" name="Communication options" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        <CANopenObject index="2407" name="Serial options" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        <CANopenObject index="2408" name="Reserved 2408" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2410" name="Network options" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Options" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2501" name="Trace control" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2502" name="Trace timing" objectType="9" subNumber="14">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="13" actualValue="13" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Trace time 1" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Trace time 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Trace time 3" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Trace time 4" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Trace time 5" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Trace time 6" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Trace time 7" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Trace time 8" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Trace time 9" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Trace time 10" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Trace time 11" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Trace time 12" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Trace time 13" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2503" name="Trace state" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2504" name="Trace channels" objectType="9" subNumber="13">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="12" actualValue="12" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Channel 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Channel 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Channel 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Channel 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Channel 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Channel 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Channel 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Channel 8" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Channel 9" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Channel 10" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Channel 11" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Channel 12" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2505" name="Trace trigger" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Trigger source" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Trigger level" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Trigger mode" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Pre-trigger" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2506" name="Program variables" objectType="9" subNumber="65">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="64" actualValue="64" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Variable 1" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Variable 2" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Variable 3" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Variable 4" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Variable 5" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Variable 6" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Variable 7" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Variable 8" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Variable 9" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Variable 10" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Variable 11" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Variable 12" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Variable 13" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0E" name="Variable 14" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0F" name="Variable 15" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="10" name="Variable 16" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="11" name="Variable 17" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="12" name="Variable 18" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="13" name="Variable 19" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="14" name="Variable 20" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="15" name="Variable 21" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="16" name="Variable 22" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="17" name="Variable 23" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="18" name="Variable 24" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="19" name="Variable 25" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1A" name="Variable 26" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1B" name="Variable 27" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1C" name="Variable 28" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1D" name="Variable 29" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1E" name="Variable 30" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1F" name="Variable 31" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="20" name="Variable 32" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="21" name="Variable 33" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="22" name="Variable 34" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="23" name="Variable 35" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="24" name="Variable 36" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="25" name="Variable 37" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="26" name="Variable 38" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="27" name="Variable 39" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="28" name="Variable 40" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="29" name="Variable 41" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2A" name="Variable 42" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2B" name="Variable 43" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2C" name="Variable 44" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2D" name="Variable 45" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2E" name="Variable 46" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2F" name="Variable 47" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="30" name="Variable 48" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="31" name="Variable 49" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="32" name="Variable 50" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="33" name="Variable 51" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="34" name="Variable 52" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="35" name="Variable 53" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="36" name="Variable 54" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="37" name="Variable 55" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="38" name="Variable 56" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="39" name="Variable 57" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3A" name="Variable 58" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3B" name="Variable 59" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3C" name="Variable 60" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3D" name="Variable 61" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3E" name="Variable 62" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3F" name="Variable 63" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="40" name="Variable 64" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2507" name="Program control" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Command" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Cycle time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Load" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="State" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="250A" name="Switching frequency" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
        <CANopenObject index="250F" name="Reserved 250F" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2600" name="Firmware" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Firmware checksum" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Boot loader version" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2601" name="Hardware" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Hardware code" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Scaling 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Scaling 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2602" name="Device texts" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Order code" objectType="7" dataType="0009" accessType="ro" defaultValue="VX5" actualValue="VX5" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Device text" objectType="7" dataType="0009" accessType="ro" defaultValue="VX5 servo controller" actualValue="VX5 servo controller" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserved" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2603" name="Production" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Production date" objectType="7" dataType="0007" accessType="ro" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Test date" objectType="7" dataType="0007" accessType="ro" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2604" name="Rated voltage" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="4800" actualValue="4800" PDOmapping="no"/>
        <CANopenObject index="2605" name="Device features" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        <CANopenObject index="2610" name="User texts" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Drive name" objectType="7" dataType="0009" accessType="rw" defaultValue="" actualValue="" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="3000" name="Device control" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Control" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="3001" name="Device command" objectType="9" subNumber="11">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="10" actualValue="10" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Command" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Parameter 1" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Parameter 2" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Parameter 3" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Parameter 4" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Program text" objectType="7" dataType="0009" accessType="rw" defaultValue="" actualValue="" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="State" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="3002" name="Program memory" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="3003" name="Program size" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="3004" name="Program data" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Address" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Data" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="3006" name="Program checksum" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        <CANopenObject index="3010" name="Program parameters" objectType="9" subNumber="17">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="16" actualValue="16" PDOmapping="no"/>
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
        <CANopenObject index="603F" name="Error code" objectType="7" dataType="0006" accessType="ro" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="optional"/>
        <CANopenObject index="6040" name="Controlword" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="optional"/>
        <CANopenObject index="6041" name="Statusword" objectType="7" dataType="0006" accessType="ro" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0250" actualValue="0x0250" PDOmapping="optional"/>
        <CANopenObject index="605A" name="Quick stop option code" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="2" actualValue="2" PDOmapping="no"/>
        <CANopenObject index="605B" name="Shutdown option code" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="1" actualValue="1" PDOmapping="no"/>
        <CANopenObject index="605C" name="Disable operation option code" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="1" actualValue="1" PDOmapping="no"/>
        <CANopenObject index="605D" name="Halt option code" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="1" actualValue="1" PDOmapping="no"/>
        <CANopenObject index="605E" name="Fault reaction option code" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="2" actualValue="2" PDOmapping="no"/>
        <CANopenObject index="6060" name="Modes of operation" objectType="7" dataType="0002" accessType="rw" lowLimit="-128" highLimit="127" defaultValue="1" actualValue="1" PDOmapping="optional"/>
        <CANopenObject index="6061" name="Modes of operation display" objectType="7" dataType="0002" accessType="ro" lowLimit="-128" highLimit="127" defaultValue="1" actualValue="1" PDOmapping="optional"/>
        <CANopenObject index="6062" name="Position demand value" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="6063" name="Position actual internal value" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="6064" name="Position actual value" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="6065" name="Following error window" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="2000" actualValue="2000" PDOmapping="no"/>
        <CANopenObject index="6066" name="Following error time out" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="100" actualValue="100" PDOmapping="no"/>
        <CANopenObject index="6067" name="Position window" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="100" actualValue="100" PDOmapping="no"/>
        <CANopenObject index="6068" name="Position window time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="10" actualValue="10" PDOmapping="no"/>
        <CANopenObject index="606B" name="Velocity demand value" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="606C" name="Velocity actual value" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="606D" name="Velocity window" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="20" actualValue="20" PDOmapping="no"/>
        <CANopenObject index="606E" name="Velocity window time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="10" actualValue="10" PDOmapping="no"/>
        <CANopenObject index="606F" name="Velocity threshold" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="10" actualValue="10" PDOmapping="no"/>
        <CANopenObject index="6070" name="Velocity threshold time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="10" actualValue="10" PDOmapping="no"/>
        <CANopenObject index="6071" name="Target torque" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="6072" name="Max torque" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="3000" actualValue="3000" PDOmapping="no"/>
        <CANopenObject index="6074" name="Torque demand" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="6077" name="Torque actual value" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="6078" name="Current actual value" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="607A" name="Target position" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="607B" name="Position range limit" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Min position range limit" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Max position range limit" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="607C" name="Home offset" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="607D" name="Software position limit" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Min position limit" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Max position limit" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="607E" name="Polarity" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="607F" name="Max profile velocity" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="10000" actualValue="10000" PDOmapping="no"/>
        <CANopenObject index="6080" name="Max motor speed" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="10000" actualValue="10000" PDOmapping="no"/>
        <CANopenObject index="6081" name="Profile velocity" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="optional"/>
        <CANopenObject index="6083" name="Profile acceleration" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="10000" actualValue="10000" PDOmapping="optional"/>
        <CANopenObject index="6084" name="Profile deceleration" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="10000" actualValue="10000" PDOmapping="optional"/>
        <CANopenObject index="6085" name="Quick stop deceleration" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="50000" actualValue="50000" PDOmapping="no"/>
        <CANopenObject index="6086" name="Motion profile type" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="608F" name="Position encoder resolution" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Encoder increments" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="4096" actualValue="4096" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Motor revolutions" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="6090" name="Velocity encoder resolution" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Encoder increments per second" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="4096" actualValue="4096" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Motor revolutions per second" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="6091" name="Gear ratio" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Motor revolutions" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Shaft revolutions" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="6092" name="Feed constant" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Feed" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Shaft revolutions" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="6098" name="Homing method" objectType="7" dataType="0002" accessType="rw" lowLimit="-128" highLimit="127" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="6099" name="Homing speeds" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Speed during search for switch" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="100" actualValue="100" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Speed during search for zero" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="10" actualValue="10" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="609A" name="Homing acceleration" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        <CANopenObject index="60B0" name="Position offset" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="60B1" name="Velocity offset" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="60B2" name="Torque offset" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="60C5" name="Max acceleration" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="100000" actualValue="100000" PDOmapping="no"/>
        <CANopenObject index="60C6" name="Max deceleration" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="100000" actualValue="100000" PDOmapping="no"/>
        <CANopenObject index="60E0" name="Positive torque limit value" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="3000" actualValue="3000" PDOmapping="no"/>
        <CANopenObject index="60E1" name="Negative torque limit value" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="3000" actualValue="3000" PDOmapping="no"/>
        <CANopenObject index="60F2" name="Positioning option code" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="60F4" name="Following error actual value" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="60FD" name="Digital inputs" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="optional"/>
        <CANopenObject index="60FE" name="Digital outputs" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Physical outputs" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="optional"/>
          <CANopenSubObject subIndex="02" name="Bit mask" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="60FF" name="Target velocity" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="6502" name="Supported drive modes" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x000003ED" actualValue="0x000003ED" PDOmapping="no"/>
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
