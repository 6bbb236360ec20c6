<?xml version="1.0" encoding="UTF-8"?>
<ISO15745ProfileContainer xmlns="http://www.canopen.org/xml/1.0" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<ISO15745Profile>
	<ProfileHeader><ProfileIdentification>CAN device profile</ProfileIdentification><ProfileRevision>1</ProfileRevision><ProfileName/><ProfileSource/><ProfileClassID>Device</ProfileClassID><ISO15745Reference><ISO15745Part>1</ISO15745Part><ISO15745Edition>1</ISO15745Edition><ProfileTechnology>CANopen</ProfileTechnology></ISO15745Reference></ProfileHeader>
	<ProfileBody xsi:type="ProfileBody_Device_CANopen" fileName="vx5_config.xdc" fileCreator="Commissioning PC" fileCreationDate="2025-11-02" fileCreationTime="16:45:10" fileModificationDate="2025-11-03" fileModificationTime="08:00:00" fileModifiedBy="Commissioning PC" fileVersion="0x1A">
		<DeviceIdentity><vendorName>Example Motion Ltd</vendorName><productName>Test Servo 5</productName></DeviceIdentity>
		<ApplicationProcess><parameterList>
			<parameter uniqueID="PAR_Velocity" access="readWriteInput"><label lang="en">Target velocity</label><DINT/><actualValue value="-2500"/><defaultValue value="0"/></parameter>
		</parameterList></ApplicationProcess>
	</ProfileBody>
</ISO15745Profile>
<ISO15745Profile>
	<ProfileHeader><ProfileIdentification>CAN comm net profile</ProfileIdentification><ProfileRevision>1</ProfileRevision><ProfileName/><ProfileSource/><ProfileClassID>CommunicationNetwork</ProfileClassID><ISO15745Reference><ISO15745Part>1</ISO15745Part><ISO15745Edition>1</ISO15745Edition><ProfileTechnology>CANopen</ProfileTechnology></ISO15745Reference></ProfileHeader>
	<ProfileBody xsi:type="ProfileBody_CommunicationNetwork_CANopen" fileName="vx5_config.xdc" fileCreator="Commissioning PC" fileCreationDate="2025-11-02" fileCreationTime="16:45:10" fileVersion="0x1A">
		<ApplicationLayers>
			<dataTypeList><defType dataType="0003"><Integer16/></defType><defType dataType="0004"><Integer32/></defType><defType dataType="0007"><Unsigned32/></defType><defType dataType="001B"><Unsigned64/></defType></dataTypeList>
			<CANopenObjectList>
				<CANopenObject index="0x1017" name="Producer heartbeat time" objectType="7" dataType="0006" accessType="rw" actualValue="250"/>
				<CANopenObject index="0x1400" name="RPDO1 communication parameter" objectType="9" subNumber="3">
					<CANopenSubObject subIndex="0x00" name="Highest sub-index supported" objectType="7" dataType="0005" accessType="const" defaultValue="2" actualValue="2"/>
					<CANopenSubObject subIndex="0x01" name="COB-ID used by RPDO" objectType="7" dataType="0007" accessType="rw" defaultValue="$NODEID+0x200" actualValue="0x00000201"/>
					<CANopenSubObject subIndex="0x02" name="Transmission type" objectType="7" dataType="0005" accessType="rw" defaultValue="0xFF" actualValue="254"/>
				</CANopenObject>
				<CANopenObject index="0x2200" name="Offset" objectType="7" dataType="0003" accessType="rw" defaultValue="0x0000" actualValue="-1"/>
				<CANopenObject index="0x2300" name="Energy counter" objectType="7" dataType="001B" accessType="ro" actualValue="18446744073709551615"/>
				<CANopenObject index="0x60FF" name="Target velocity" objectType="7" dataType="0004" PDOmapping="RPDO" uniqueIDRef="PAR_Velocity"/>
			</CANopenObjectList>
		</ApplicationLayers>
	</ProfileBody>
</ISO15745Profile>
</ISO15745ProfileContainer>
