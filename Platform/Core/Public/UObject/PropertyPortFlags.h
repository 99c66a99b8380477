#pragma once

/** Flags that change the text forms of property values. */
enum EPropertyPortFlags
{
	PPF_None = 0x00000000,
	/** The value sits inside a structure or container: strings and names are quoted. */
	PPF_Delimited = 0x00000001,
	/** References to objects inside the exported set are written relative to it, so that a paste binds them to the copies. */
	PPF_ExportsNotFullyQualified = 0x00000004,
	/** Copying to the clipboard. */
	PPF_Copy = 0x00000800,
};
