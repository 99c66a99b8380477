#pragma once

/** Flags that change the text forms of property values. */
enum EPropertyPortFlags
{
	PPF_None = 0x00000000,
	PPF_Localized = 0x00000001,
	/** The value sits inside a structure or container: strings and names are quoted. */
	PPF_Delimited = 0x00000002,
	PPF_CheckReferences = 0x00000004,
	PPF_ExportsNotFullyQualified = 0x00000008,
	PPF_AttemptNonQualifiedSearch = 0x00000010,
	PPF_RestrictImportTypes = 0x00000020,
	PPF_ParsingDefaultProperties = 0x00000040,
	PPF_Copy = 0x00000400,
	PPF_Duplicate = 0x00000800,
	PPF_SimpleObjectText = 0x00001000,
	PPF_IncludeTransient = 0x00004000,
	PPF_PropertyWindow = 0x00010000,
	PPF_NoInternalArcheType = 0x00020000,
	PPF_DebugDump = 0x00040000,
	PPF_ExternalEditor = 0x00400000,
	PPF_BlueprintDebugView = 0x00800000,
	PPF_SerializedAsImportText = 0x04000000,
};
