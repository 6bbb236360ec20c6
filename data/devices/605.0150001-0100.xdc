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
        <CANopenObject index="1003" name="Pre-defined error field" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Number of errors" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Standard error field" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Standard error field" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Standard error field" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Standard error field" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Standard error field" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Standard error field" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Standard error field" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Standard error field" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1005" name="COB-ID SYNC" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000080" actualValue="0x00000080" PDOmapping="no"/>
        <CANopenObject index="1008" name="Manufacturer device name" objectType="7" dataType="0009" accessType="ro" defaultValue="VX5" actualValue="VX5" PDOmapping="no"/>
        <CANopenObject index="1009" name="Manufacturer hardware version" objectType="7" dataType="0009" accessType="ro" defaultValue="1.00" actualValue="1.00" PDOmapping="no"/>
        <CANopenObject index="100A" name="Manufacturer software version" objectType="7" dataType="0009" accessType="ro" defaultValue="0150001-0100" actualValue="0150001-0100" PDOmapping="no"/>
        <CANopenObject index="100C" name="Guard time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="100D" name="Life time factor" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="1010" name="Store parameters" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="7" actualValue="7" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Save all parameters" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Save communication parameters" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Save application parameters" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Save factory parameters" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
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
        <CANopenObject index="1016" name="Consumer heartbeat time" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Consumer heartbeat time 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="1017" name="Producer heartbeat time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="1018" name="Identity object" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Vendor-ID" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x004B5300" actualValue="0x004B5300" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Product code" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000030" actualValue="0x00000030" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Revision number" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00010000" actualValue="0x00010000" PDOmapping="no"/>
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
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="1" actualValue="1" PDOmapping="no"/>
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
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="2" actualValue="2" PDOmapping="no"/>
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
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="2" actualValue="2" PDOmapping="no"/>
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
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="2" actualValue="2" PDOmapping="no"/>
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
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="1" actualValue="1" PDOmapping="no"/>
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
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="2" actualValue="2" PDOmapping="no"/>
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
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="2" actualValue="2" PDOmapping="no"/>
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
          <CANopenSubObject subIndex="00" name="Number of mapped application objects in PDO" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="2" actualValue="2" PDOmapping="no"/>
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
          <CANopenSubObject subIndex="04" name="Analog inputs used as digital inputs" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="2" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2310" name="Digital input configuration" objectType="9" subNumber="19">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="18" actualValue="18" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Negative limit switch inputs" objectType="7" dataType="0005" accessType="rw" lowLimit="0x00" highLimit="0xFF" defaultValue="0x00" actualValue="0x00" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Positive limit switch inputs" objectType="7" dataType="0005" accessType="rw" lowLimit="0x00" highLimit="0xFF" defaultValue="0x00" actualValue="0x00" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Limit switch reaction" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="4" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Home switch input" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Input option" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="3" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Quick stop inputs" objectType="7" dataType="0005" accessType="rw" lowLimit="0x00" highLimit="0xFF" defaultValue="0x00" actualValue="0x00" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0E" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0F" name="Enabled inputs" objectType="7" dataType="0005" accessType="rw" lowLimit="0x00" highLimit="0xFF" defaultValue="0xFF" actualValue="0xFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="10" name="Low-active inputs" objectType="7" dataType="0005" accessType="rw" lowLimit="0x00" highLimit="0xFF" defaultValue="0x00" actualValue="0x00" PDOmapping="no"/>
          <CANopenSubObject subIndex="11" name="Input level" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="1" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="12" name="Input filter" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2311" name="Digital inputs and outputs" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Digital inputs logical" objectType="7" dataType="0005" accessType="ro" lowLimit="0x00" highLimit="0xFF" defaultValue="0x00" actualValue="0x00" PDOmapping="optional"/>
          <CANopenSubObject subIndex="02" name="Digital inputs physical" objectType="7" dataType="0005" accessType="ro" lowLimit="0x00" highLimit="0xFF" defaultValue="0x00" actualValue="0x00" PDOmapping="optional"/>
          <CANopenSubObject subIndex="03" name="Digital outputs" objectType="7" dataType="0005" accessType="ro" lowLimit="0x00" highLimit="0xFF" defaultValue="0x00" actualValue="0x00" PDOmapping="optional"/>
          <CANopenSubObject subIndex="04" name="Digital output command" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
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
        <CANopenObject index="2313" name="Analog inputs" objectType="9" subNumber="27">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="26" actualValue="26" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Gain" objectType="7" dataType="0004" accessType="rw" lowLimit="0x80000000" highLimit="0x7FFFFFFF" defaultValue="0x00010001" actualValue="0x00010001" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Offset" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Filter time 1" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Analog input 1" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="05" name="Resolution 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="4096" actualValue="4096" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Lower limit" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="-32768" actualValue="-32768" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Upper limit" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="32767" actualValue="32767" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Analog parameter 8" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Analog parameter 9" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Mode 1" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="1" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0E" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0F" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="10" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="11" name="Gain" objectType="7" dataType="0004" accessType="rw" lowLimit="0x80000000" highLimit="0x7FFFFFFF" defaultValue="0x00010001" actualValue="0x00010001" PDOmapping="no"/>
          <CANopenSubObject subIndex="12" name="Offset" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="13" name="Filter time 2" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="14" name="Analog input 2" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="15" name="Resolution 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="4096" actualValue="4096" PDOmapping="no"/>
          <CANopenSubObject subIndex="16" name="Lower limit" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="-32768" actualValue="-32768" PDOmapping="no"/>
          <CANopenSubObject subIndex="17" name="Upper limit" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="32767" actualValue="32767" PDOmapping="no"/>
          <CANopenSubObject subIndex="18" name="Analog parameter 24" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="19" name="Analog parameter 25" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1A" name="Mode 2" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="1" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2315" name="Encoder input 1" objectType="9" subNumber="11">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="10" actualValue="10" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Configuration" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0x9F07" defaultValue="0x0001" actualValue="0x0001" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Resolution" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4194304" defaultValue="4096" actualValue="4096" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Index position" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Gain" objectType="7" dataType="0004" accessType="rw" lowLimit="0x80000000" highLimit="0x7FFFFFFF" defaultValue="0x40004000" actualValue="0x40004000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Latched position" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Absolute encoder bits" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Speed" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Filter time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Feedback angle" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        </CANopenObject>
        <CANopenObject index="2316" name="Encoder input 2" objectType="9" subNumber="10">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="9" actualValue="9" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Configuration" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0x0107" defaultValue="0x0000" actualValue="0x0000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Resolution" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="2048" actualValue="2048" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Index position" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Gain" objectType="7" dataType="0004" accessType="rw" lowLimit="0x80000000" highLimit="0x7FFFFFFF" defaultValue="0x40004000" actualValue="0x40004000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Latched position" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Speed" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Filter time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2317" name="PWM input" objectType="9" subNumber="8">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="7" actualValue="7" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="PWM input number" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="2" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Frequency" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Gain" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00010001" actualValue="0x00010001" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Offset" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Resolution" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2318" name="Sensor configuration" objectType="9" subNumber="6">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="5" actualValue="5" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Sensor type" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="131" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Offset adjustment" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Amplitude adjustment" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1500" actualValue="1500" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2319" name="Encoder ratio" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Numerator" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Denominator" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2320" name="Error register" objectType="7" dataType="0006" accessType="ro" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="optional"/>
        <CANopenObject index="2321" name="Error configuration" objectType="9" subNumber="8">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="7" actualValue="7" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Error parameter 1" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Error mask" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xBFD3" defaultValue="0x1FC3" actualValue="0x1FC3" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Error parameter 3" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Error parameter 4" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Error parameter 5" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Error parameter 6" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Error parameter 7" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2322" name="Interpreter extension" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2324" name="Device status" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Device status word" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="optional"/>
          <CANopenSubObject subIndex="02" name="Block detection delay" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="200" actualValue="200" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2325" name="Voltage supervision" objectType="9" subNumber="8">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="7" actualValue="7" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Supply voltage" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="4800" actualValue="4800" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Undervoltage threshold" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1800" actualValue="1800" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Highest overvoltage threshold" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="6000" actualValue="6000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Overvoltage threshold" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="5500" actualValue="5500" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Filter time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="10" actualValue="10" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Electronics supply voltage" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="2400" actualValue="2400" PDOmapping="optional"/>
          <CANopenSubObject subIndex="07" name="Motor supply voltage" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="4800" actualValue="4800" PDOmapping="optional"/>
        </CANopenObject>
        <CANopenObject index="2326" name="Temperatures" objectType="9" subNumber="12">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="11" actualValue="11" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Processor temperature" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="35" actualValue="35" PDOmapping="optional"/>
          <CANopenSubObject subIndex="02" name="Power stage temperature" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="30" actualValue="30" PDOmapping="optional"/>
          <CANopenSubObject subIndex="03" name="Motor winding temperature" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="optional"/>
          <CANopenSubObject subIndex="04" name="Temperature 4" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Temperature 5" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Temperature 6" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Temperature 7" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Temperature warning limit" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="80" actualValue="80" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Temperature shutdown limit" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="90" actualValue="90" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Temperature 10" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="25" actualValue="25" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Motor temperature sensor" objectType="7" dataType="0003" accessType="rw" lowLimit="0" highLimit="1" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2327" name="Current ratings" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Continuous current" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="5000" actualValue="5000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Peak current" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="10000" actualValue="10000" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Voltage limit" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="4800" actualValue="4800" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2328" name="Motor thermal model" objectType="9" subNumber="10">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="9" actualValue="9" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Model" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="1" defaultValue="0" actualValue="0" PDOmapping="no"/>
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
          <CANopenSubObject subIndex="01" name="Rated current" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Continuous current" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Peak current" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Torque constant" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Inductance" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Inductance 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Pole pairs" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Commutation offset" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Rotor inertia" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Load inertia" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Motor kind" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Pole pitch" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="60" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Extra inductance" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0E" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="232A" name="Motor characteristics" objectType="9" subNumber="10">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="9" actualValue="9" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Resistance" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Friction torque" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Viscous friction" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Thermal resistance" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Thermal resistance 2" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Thermal time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Thermal time 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Ambient temperature" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="40" actualValue="40" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Mounting" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="99" defaultValue="30" actualValue="30" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2330" name="Signal sources" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Commutation sensor" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="4" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Velocity feedback" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="24" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Position feedback" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="13" defaultValue="3" actualValue="3" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2331" name="Set-point sources" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Voltage set-point source" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="10" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Torque set-point source" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="10" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Velocity set-point source" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="10" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Position set-point source" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="10" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2332" name="Interpolation rate" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="10" actualValue="10" PDOmapping="no"/>
        <CANopenObject index="233A" name="Sensor calibration" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Calibration 1" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Calibration 2" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="233F" name="Option flags" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0x80FF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="no"/>
        <CANopenObject index="2340" name="Commutation" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="8" actualValue="8" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Commutation type" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Phase U output" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x8000" actualValue="0x8000" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Phase V output" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x8000" actualValue="0x8000" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Phase W output" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x8000" actualValue="0x8000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2341" name="Target voltage" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="2342" name="Current controller" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Gain" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="500" actualValue="500" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Reset time" objectType="7" dataType="0006" accessType="rw" lowLimit="150" highLimit="2600" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2343" name="Flux controller" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Gain" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="500" actualValue="500" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Reset time" objectType="7" dataType="0006" accessType="rw" lowLimit="150" highLimit="2600" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2344" name="Velocity controller" objectType="9" subNumber="7">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="6" actualValue="6" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Gain" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Reset time" objectType="7" dataType="0006" accessType="rw" lowLimit="20" highLimit="1000" defaultValue="200" actualValue="200" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Velocity threshold" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Filter time" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Velocity limit" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="8388607" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Integral mode" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="2" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2345" name="Velocity filters" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Actual value filter" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Display filter" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2346" name="Velocity set-point" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Set-point filter" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Set-point from input" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2347" name="Gain scheduling" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Factor" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Velocity gain" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2348" name="Position controller" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Gain" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="20" actualValue="20" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2349" name="Current feed forward" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Factor" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="128" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Delay" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="234A" name="Velocity feed forward" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Factor" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="128" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Delay" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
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
        <CANopenObject index="2350" name="Homing torque limit" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="6000" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        <CANopenObject index="2351" name="Torque ramp quick stop" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="6000" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        <CANopenObject index="2360" name="Power stage" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="8" actualValue="8" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Current 1" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="02" name="Current 2" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="03" name="Current 3" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="04" name="Current 4" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="05" name="Speed" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="06" name="Position" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
          <CANopenSubObject subIndex="07" name="Reserved" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Sensor angle" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        </CANopenObject>
        <CANopenObject index="2370" name="Trace configuration" objectType="9" subNumber="11">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="10" actualValue="10" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Trigger source" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Trigger threshold" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Trigger delay" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Control word" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Number of samples" objectType="7" dataType="0006" accessType="rw" lowLimit="1" highLimit="2048" defaultValue="512" actualValue="512" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Sample interval" objectType="7" dataType="0005" accessType="rw" lowLimit="1" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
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
          <CANopenSubObject subIndex="01" name="Output mode" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="3" defaultValue="0" actualValue="0" PDOmapping="no"/>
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
        <CANopenObject index="2381" name="Run-up function" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="8" actualValue="8" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Speed limit" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Current demand" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Prepare" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Start" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Time limit" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Iterations" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="238F" name="Reserved 238F" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2390" name="Safe torque off" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="STO status" objectType="7" dataType="0005" accessType="ro" lowLimit="0x00" highLimit="0xFF" defaultValue="0x10" actualValue="0x10" PDOmapping="optional"/>
          <CANopenSubObject subIndex="02" name="STO reset" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2400" name="Communication" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="8" actualValue="8" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="CAN bit rate" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="9" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="RS232 bit rate" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="3" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Node number" objectType="7" dataType="0005" accessType="rw" lowLimit="1" highLimit="127" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Options" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0x00078303" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="RS232 network mode" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Explicit device ID" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2405" name="Firmware version" objectType="7" dataType="0009" accessType="ro" defaultValue="0150001-0100" actualValue="0150001-0100" PDOmapping="no"/>
        <CANopenObject index="2406" name="Firmware revision" objectType="7" dataType="0007" accessType="ro" lowLimit="0" highLimit="4294967295" defaultValue="3000" actualValue="3000" PDOmapping="no"/>
        <CANopenObject index="2407" name="Firmware sub-revision" objectType="7" dataType="0007" accessType="ro" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2408" name="Configuration number" objectType="7" dataType="0007" accessType="ro" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2410" name="Access" objectType="9" subNumber="2">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Access word" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2501" name="Hall adaptation results" objectType="9" subNumber="7">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="6" actualValue="6" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Result 1" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Result 2" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Result 3" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Result 4" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Result 5" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Result 6" objectType="7" dataType="0003" accessType="ro" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2502" name="Time constants" objectType="9" subNumber="14">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="13" actualValue="13" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Display filter time" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="20" actualValue="20" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Time constant 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Time constant 3" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Time constant 4" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Time constant 5" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Time constant 6" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Time constant 7" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Time constant 8" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Time constant 9" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Time constant 10" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Time constant 11" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Time constant 12" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Electrical time constant" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2503" name="Trace state" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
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
        <CANopenObject index="2506" name="Encoder compensation" objectType="9" subNumber="65">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="64" actualValue="64" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Table entry 1" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Table entry 2" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Table entry 3" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Table entry 4" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Table entry 5" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Table entry 6" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Table entry 7" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Table entry 8" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Table entry 9" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Table entry 10" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0B" name="Table entry 11" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0C" name="Table entry 12" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0D" name="Table entry 13" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0E" name="Table entry 14" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0F" name="Table entry 15" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="10" name="Table entry 16" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="11" name="Table entry 17" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="12" name="Table entry 18" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="13" name="Table entry 19" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="14" name="Table entry 20" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="15" name="Table entry 21" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="16" name="Table entry 22" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="17" name="Table entry 23" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="18" name="Table entry 24" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="19" name="Table entry 25" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1A" name="Table entry 26" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1B" name="Table entry 27" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1C" name="Table entry 28" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1D" name="Table entry 29" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1E" name="Table entry 30" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="1F" name="Table entry 31" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="20" name="Table entry 32" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="21" name="Table entry 33" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="22" name="Table entry 34" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="23" name="Table entry 35" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="24" name="Table entry 36" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="25" name="Table entry 37" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="26" name="Table entry 38" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="27" name="Table entry 39" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="28" name="Table entry 40" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="29" name="Table entry 41" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2A" name="Table entry 42" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2B" name="Table entry 43" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2C" name="Table entry 44" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2D" name="Table entry 45" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2E" name="Table entry 46" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="2F" name="Table entry 47" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="30" name="Table entry 48" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="31" name="Table entry 49" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="32" name="Table entry 50" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="33" name="Table entry 51" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="34" name="Table entry 52" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="35" name="Table entry 53" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="36" name="Table entry 54" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="37" name="Table entry 55" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="38" name="Table entry 56" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="39" name="Table entry 57" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3A" name="Table entry 58" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3B" name="Table entry 59" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3C" name="Table entry 60" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3D" name="Table entry 61" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3E" name="Table entry 62" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="3F" name="Table entry 63" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="40" name="Table entry 64" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2507" name="Commutation adjustment" objectType="9" subNumber="5">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="4" actualValue="4" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Command" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Electrical angle" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Relative value" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="State" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="250A" name="Switching frequency" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="1" actualValue="1" PDOmapping="no"/>
        <CANopenObject index="250F" name="Direct phase output" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="1" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="2600" name="Gear" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Numerator" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Denominator" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2601" name="Load transmission" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Type" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Numerator" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Denominator" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2602" name="Component names" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Gear name" objectType="7" dataType="0009" accessType="rw" defaultValue="-" actualValue="-" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Encoder name" objectType="7" dataType="0009" accessType="rw" defaultValue="-" actualValue="-" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2603" name="User units" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Reference" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Unit texts" objectType="7" dataType="0009" accessType="rw" defaultValue="" actualValue="" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="2604" name="Rated voltage" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="4800" actualValue="4800" PDOmapping="no"/>
        <CANopenObject index="2605" name="Configuration flags" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        <CANopenObject index="2610" name="User texts" objectType="9" subNumber="4">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="3" actualValue="3" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Drive name" objectType="7" dataType="0009" accessType="rw" defaultValue="" actualValue="" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Location" objectType="7" dataType="0009" accessType="rw" defaultValue="" actualValue="" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="User number" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="3000" name="Program start addresses" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="8" actualValue="8" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Start address 1" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Start address 2" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Start address 3" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Start address 4" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Start address 5" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Start address 6" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Start address 7" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Start address 8" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="3001" name="Program interpreter" objectType="9" subNumber="11">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="10" actualValue="10" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Command" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Current program" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Execution position" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Interpreter state" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Breakpoint" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0xFFFF" actualValue="0xFFFF" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Program text" objectType="7" dataType="0009" accessType="rw" defaultValue="" actualValue="" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="End reason" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="09" name="Reserved" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="0A" name="Largest program" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="8192" actualValue="8192" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="3002" name="Auto-start program" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="8" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="3003" name="Program memory key" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        <CANopenObject index="3004" name="Program variable" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Variable number" objectType="7" dataType="0005" accessType="rw" lowLimit="0" highLimit="25" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Variable value" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="3006" name="Call stack" objectType="9" subNumber="9">
          <CANopenSubObject subIndex="00" name="Call stack depth" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="8" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Call stack entry 1" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Call stack entry 2" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="03" name="Call stack entry 3" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="04" name="Call stack entry 4" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="05" name="Call stack entry 5" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="06" name="Call stack entry 6" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="07" name="Call stack entry 7" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
          <CANopenSubObject subIndex="08" name="Call stack entry 8" objectType="7" dataType="0006" accessType="ro" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        </CANopenObject>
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
        <CANopenObject index="6007" name="Abort connection option code" objectType="7" dataType="0003" accessType="rw" lowLimit="0" highLimit="3" defaultValue="1" actualValue="1" PDOmapping="no"/>
        <CANopenObject index="603F" name="Error code" objectType="7" dataType="0006" accessType="ro" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="optional"/>
        <CANopenObject index="6040" name="Controlword" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="optional"/>
        <CANopenObject index="6041" name="Statusword" objectType="7" dataType="0006" accessType="ro" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0250" actualValue="0x0250" PDOmapping="optional"/>
        <CANopenObject index="605A" name="Quick stop option code" objectType="7" dataType="0003" accessType="rw" lowLimit="0" highLimit="8" defaultValue="2" actualValue="2" PDOmapping="no"/>
        <CANopenObject index="605B" name="Shutdown option code" objectType="7" dataType="0003" accessType="rw" lowLimit="0" highLimit="1" defaultValue="1" actualValue="1" PDOmapping="no"/>
        <CANopenObject index="605C" name="Disable operation option code" objectType="7" dataType="0003" accessType="rw" lowLimit="0" highLimit="1" defaultValue="1" actualValue="1" PDOmapping="no"/>
        <CANopenObject index="605D" name="Halt option code" objectType="7" dataType="0003" accessType="rw" lowLimit="1" highLimit="4" defaultValue="1" actualValue="1" PDOmapping="no"/>
        <CANopenObject index="605E" name="Fault reaction option code" objectType="7" dataType="0003" accessType="rw" lowLimit="0" highLimit="4" defaultValue="2" actualValue="2" PDOmapping="no"/>
        <CANopenObject index="6060" name="Modes of operation" objectType="7" dataType="0002" accessType="rw" lowLimit="-6" highLimit="10" defaultValue="1" actualValue="1" PDOmapping="optional"/>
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
        <CANopenObject index="6080" name="Max motor speed" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="10000" actualValue="10000" PDOmapping="no"/>
        <CANopenObject index="6081" name="Profile velocity" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="optional"/>
        <CANopenObject index="6083" name="Profile acceleration" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="32767" defaultValue="10000" actualValue="10000" PDOmapping="optional"/>
        <CANopenObject index="6084" name="Profile deceleration" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="32767" defaultValue="10000" actualValue="10000" PDOmapping="optional"/>
        <CANopenObject index="6085" name="Quick stop deceleration" objectType="7" dataType="0007" accessType="rw" lowLimit="10" highLimit="32767" defaultValue="10000" actualValue="10000" PDOmapping="no"/>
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
          <CANopenSubObject subIndex="01" name="Motor revolutions" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Shaft revolutions" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="6092" name="Feed constant" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Feed" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Shaft revolutions" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="6096" name="Velocity factor" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Numerator" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Divisor" objectType="7" dataType="0007" accessType="rw" lowLimit="1" highLimit="4294967295" defaultValue="1" actualValue="1" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="6098" name="Homing method" objectType="7" dataType="0002" accessType="rw" lowLimit="-4" highLimit="37" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="6099" name="Homing speeds" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Speed during search for switch" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="100" actualValue="100" PDOmapping="no"/>
          <CANopenSubObject subIndex="02" name="Speed during search for zero" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="10" actualValue="10" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="609A" name="Homing acceleration" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="1000" actualValue="1000" PDOmapping="no"/>
        <CANopenObject index="60B0" name="Position offset" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="60B1" name="Velocity offset" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="60B2" name="Torque offset" objectType="7" dataType="0003" accessType="rw" lowLimit="-32768" highLimit="32767" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="60B8" name="Touch probe function" objectType="7" dataType="0006" accessType="rw" lowLimit="0x0000" highLimit="0xFFFF" defaultValue="0x0000" actualValue="0x0000" PDOmapping="no"/>
        <CANopenObject index="60C5" name="Max acceleration" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="100000" actualValue="100000" PDOmapping="no"/>
        <CANopenObject index="60C6" name="Max deceleration" objectType="7" dataType="0007" accessType="rw" lowLimit="0" highLimit="4294967295" defaultValue="100000" actualValue="100000" PDOmapping="no"/>
        <CANopenObject index="60E0" name="Positive torque limit value" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="6000" defaultValue="3000" actualValue="3000" PDOmapping="no"/>
        <CANopenObject index="60E1" name="Negative torque limit value" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="6000" defaultValue="3000" actualValue="3000" PDOmapping="no"/>
        <CANopenObject index="60F2" name="Positioning option code" objectType="7" dataType="0006" accessType="rw" lowLimit="0" highLimit="65535" defaultValue="0" actualValue="0" PDOmapping="no"/>
        <CANopenObject index="60F4" name="Following error actual value" objectType="7" dataType="0004" accessType="ro" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="60FD" name="Digital inputs" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="optional"/>
        <CANopenObject index="60FE" name="Digital outputs" objectType="9" subNumber="3">
          <CANopenSubObject subIndex="00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="ro" lowLimit="0" highLimit="255" defaultValue="2" actualValue="2" PDOmapping="no"/>
          <CANopenSubObject subIndex="01" name="Physical outputs" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="optional"/>
          <CANopenSubObject subIndex="02" name="Bit mask" objectType="7" dataType="0007" accessType="rw" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x00000000" actualValue="0x00000000" PDOmapping="no"/>
        </CANopenObject>
        <CANopenObject index="60FF" name="Target velocity" objectType="7" dataType="0004" accessType="rw" lowLimit="-2147483648" highLimit="2147483647" defaultValue="0" actualValue="0" PDOmapping="optional"/>
        <CANopenObject index="6403" name="Motor catalogue number" objectType="7" dataType="0009" accessType="rw" defaultValue="-" actualValue="-" PDOmapping="no"/>
        <CANopenObject index="6502" name="Supported drive modes" objectType="7" dataType="0007" accessType="ro" lowLimit="0x00000000" highLimit="0xFFFFFFFF" defaultValue="0x000003ED" actualValue="0x000003ED" PDOmapping="no"/>
        <CANopenObject index="6503" name="Drive catalogue number" objectType="7" dataType="0009" accessType="ro" defaultValue="VX5" actualValue="VX5" PDOmapping="no"/>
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
