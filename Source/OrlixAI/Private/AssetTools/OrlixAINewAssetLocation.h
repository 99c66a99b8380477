#pragma once

#include "CoreMinimal.h"

class UObject;

/**
 * Where the asset tools may put a new or moved asset: a folder inside the project's content ("/Game") and an asset
 * name that together make a valid package, whose file the file system can hold and which stays inside the project
 * folder. Folders holding "..", "." or empty segments or backslashes would escape or corrupt the content tree, so
 * they count as outside it.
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

	/**
	 * The file systems' limits the editor's platforms share (APFS on the Mac, ext4 on Linux), in UTF-8 bytes: a file
	 * or folder name (NAME_MAX), and a whole path (the Mac's PATH_MAX of 1024, less its terminating zero).
	 */
	inline constexpr int32 MaxFileNameBytes = 255;
	inline constexpr int32 MaxPathBytes = 1023;

	/** Why a new or moved asset may not take a place: an error code for the reply, its message and one suggestion. */
	struct FRefusal
	{
		FString ErrorCode;
		FString Message;
		FString Suggestion;

		bool IsSet() const { return !ErrorCode.IsEmpty(); }
	};

	/**
	 * Every check a place for a new or moved asset must pass, run before anything is made: outside "/Game" (worded
	 * by the calling tool), no valid name, a file name or path past the file system's limits, or a file that a
	 * symbolic link would put outside the project. No refusal set when it passes; OutFolder is then the folder as
	 * the project spells it, where the asset goes.
	 */
	FRefusal CheckPlace(const FString& Folder, const FString& Name, const FString& OutOfScopeMessage, const FString& OutOfScopeSuggestion,
		FString& OutFolder);

	/** True when a path holds a backslash or an empty, "." or ".." segment; one trailing "/" is allowed. */
	bool HasUnsafeSegment(const FString& Path);

	/**
	 * "/Game" or a folder below "/Game/" (letter case ignored), one trailing "/" allowed, without unsafe segments
	 * and without characters a package name may not hold.
	 */
	bool IsGameFolder(const FString& Folder);

	/** A non-empty name without hidden characters (OrlixAINameCheck) that is a valid object name and may stand in a package name. */
	bool IsValidAssetName(const FString& Name);

	/** The folder without one trailing "/" ("/Game/UI/" gives "/Game/UI", "/Game/" gives "/Game"). */
	FString TrimTrailingSlash(const FString& Folder);

	/**
	 * The folder as the project already spells it, without one trailing "/": "/Game" and each following segment
	 * that names an existing folder in another letter case take that folder's spelling, on disk first, else that of
	 * assets the registry knows there (still only in memory). Package names ignore letter case, and so does the
	 * Mac's disk: a new asset in "/game/blueprints" belongs in "/Game/Blueprints", not in a second folder beside it.
	 * A folder that is no clean "/Game" folder comes back as it was given.
	 */
	FString MatchExistingFolder(const FString& Folder);

	/** The package a name gets in a folder: the trimmed folder and the name joined by one "/". */
	FString MakePackageName(const FString& Folder, const FString& Name);

	/** The folder first, then the name, then the joined package (a valid long package name under "/Game/"). */
	EVerdict Check(const FString& Folder, const FString& Name);

	/** The reply message of an InvalidName verdict. */
	FString InvalidNameMessage(const FString& Name);

	/** Which limit the package's asset file would pass, as a reply message; empty when it fits. */
	FString DescribeTooLong(const FString& PackageName);

	/** The reply message for a package whose file lies, or would lie, outside the project. */
	FString OutsideProjectMessage(const FString& PackageName);

	/**
	 * True when the file, symbolic links followed, lies inside the project folder. For a file not written yet its
	 * nearest existing folder is resolved; a dangling link counts as outside.
	 */
	bool IsFileInsideProject(const FString& Filename);

	/**
	 * True when the asset registry knows an asset of the package, in memory or on disk, or the package has a file.
	 * The registry ignores letter case, so "/Game/mi_rock" is taken by "/Game/MI_Rock".
	 */
	bool IsPackageTaken(const FString& PackageName);

	/**
	 * IsPackageTaken, except for a package that holds nothing but redirectors leading to Asset (or to a class it
	 * generated): what an earlier rename of the asset left at that name, which renaming it back takes again.
	 */
	bool IsPackageTakenFor(const FString& PackageName, const UObject* Asset);
}
