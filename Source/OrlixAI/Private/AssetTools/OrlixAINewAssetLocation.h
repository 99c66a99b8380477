#pragma once

#include "CoreMinimal.h"

/**
 * Where the asset tools may put a new or moved asset: a folder inside the project's content ("/Game") and an asset
 * name that together make a valid package. Folders holding "..", "." or empty segments or backslashes would escape
 * or corrupt the content tree, so they count as outside it.
 */
namespace OrlixAINewAssetLocation
{
	enum class EVerdict : uint8
	{
		Ok,
		/** The folder is not "/Game" or a clean folder below "/Game/". */
		OutOfScope,
		/** The name is empty or no valid object name. */
		InvalidName,
	};

	/** True when a path holds a backslash or an empty, "." or ".." segment; one trailing "/" is allowed. */
	bool HasUnsafeSegment(const FString& Path);

	/**
	 * "/Game" or a folder below "/Game/" (letter case ignored), one trailing "/" allowed, without unsafe segments
	 * and without characters a package name may not hold.
	 */
	bool IsGameFolder(const FString& Folder);

	/** A non-empty name that is a valid object name and may stand in a package name. */
	bool IsValidAssetName(const FString& Name);

	/** The folder without one trailing "/" ("/Game/UI/" gives "/Game/UI", "/Game/" gives "/Game"). */
	FString TrimTrailingSlash(const FString& Folder);

	/** The package a name gets in a folder: the trimmed folder and the name joined by one "/". */
	FString MakePackageName(const FString& Folder, const FString& Name);

	/** The folder first, then the name, then the joined package (a valid long package name under "/Game/"). */
	EVerdict Check(const FString& Folder, const FString& Name);

	/** The reply message of an InvalidName verdict. */
	FString InvalidNameMessage(const FString& Name);
}
