#include "OrlixAIUpdater.h"
#include "Account/OrlixAIAccountHttp.h"
#include "Account/OrlixAIUpdateArchive.h"
#include "Async/Async.h"
#include "Dom/JsonObject.h"
#include "FileUtilities/ZipArchiveReader.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "HAL/PlatformMisc.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/EngineVersion.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAILog.h"
#include "OrlixAIUtils.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "UnrealEdMisc.h"

// OpenSSL names a type UI, which the engine's reflection keywords already use as a namespace.
#define UI UI_ST
#include <openssl/evp.h>
#undef UI

TFunction<void(int32)> FOrlixAIUpdater::OnFilePlacedForTesting;
TFunction<void(int32)> FOrlixAIUpdater::OnApplyStepForTesting;

namespace
{
	constexpr const TCHAR* UpdaterDefaultFeedUrl = TEXT("https://releases.orlix.ai");
	constexpr const TCHAR* UpdaterManifestPath = TEXT("/functions/v1/releases-latest");
	constexpr const TCHAR* UpdaterPlatform = TEXT("Mac");
	/** The largest file an update unpacks: each is read whole, and a plug-in's largest file, its binary, is far smaller. */
	constexpr int64 UpdaterMaxEntryBytes = 1024 * 1024 * 1024;

	/** The asset the last successful check chose: the only download an install accepts. */
	struct FUpdaterVettedAsset
	{
		FString Url;
		int64 Size = 0;
		/** The manifest's "sha256" for the asset when it gives one: the download's digest must equal it. */
		TOptional<FString> Sha256;
	};

	FCriticalSection UpdaterLock;
	bool bUpdaterInstallInProgress = false;
	FUpdaterVettedAsset UpdaterLastVetted;
	TArray<TFuture<void>> UpdaterPendingWork;

	void UpdaterClearInProgress()
	{
		FScopeLock Lock(&UpdaterLock);
		bUpdaterInstallInProgress = false;
	}

	/**
	 * Always posts, also from the game thread, so a callback never runs inside the completion that produced it; the
	 * task does nothing once the module that was running when the work started has shut down.
	 */
	void UpdaterRunOnGameThread(const OrlixAIAccountHttp::FLiveness& Liveness, TFunction<void()> Function)
	{
		OrlixAIAccountHttp::PostToGameThread(Liveness, MoveTemp(Function));
	}

	/** The bytes' SHA-256 as 64 lower-case hexadecimal digits. */
	FString UpdaterSha256Hex(const TArray<uint8>& Bytes)
	{
		uint8 Digest[EVP_MAX_MD_SIZE];
		unsigned int DigestLength = 0;
		if (EVP_Digest(Bytes.GetData(), static_cast<size_t>(Bytes.Num()), Digest, &DigestLength, EVP_sha256(), nullptr) != 1)
		{
			return FString();
		}
		return BytesToHexLower(Digest, static_cast<int32>(DigestLength));
	}

	/** An address written https:// that curl reads as https too. */
	bool UpdaterIsHttps(const FString& Url)
	{
		OrlixAIUtils::FHttpUrlTarget Target;
		return Url.StartsWith(TEXT("https://"), ESearchCase::IgnoreCase) && OrlixAIUtils::ParseHttpUrl(Url, Target) && Target.bHttps;
	}

	/** An address written http:// whose host, as curl reads it, is a loopback one. */
	bool UpdaterIsLoopbackHttp(const FString& Url)
	{
		OrlixAIUtils::FHttpUrlTarget Target;
		return Url.StartsWith(TEXT("http://"), ESearchCase::IgnoreCase) && OrlixAIUtils::ParseHttpUrl(Url, Target) && !Target.bHttps
			&& OrlixAIUtils::IsLoopbackHost(Target.Host);
	}

	/** https:// always; plain http:// only on a loopback host while the feed itself is a loopback override. */
	bool UpdaterIsAcceptableAssetUrl(const FString& Url)
	{
		if (UpdaterIsHttps(Url))
		{
			return true;
		}
		return UpdaterIsLoopbackHttp(Url) && UpdaterIsLoopbackHttp(FOrlixAIUpdater::GetReleaseFeedUrl());
	}

	FString UpdaterNormalizeVersion(const FString& Version)
	{
		FString Result = Version.TrimStartAndEnd();
		if (Result.StartsWith(TEXT("v"), ESearchCase::IgnoreCase))
		{
			Result.RightChopInline(1);
		}
		return Result;
	}

	TArray<int64> UpdaterVersionNumbers(const FString& Version)
	{
		FString Core = UpdaterNormalizeVersion(Version);
		int32 Dash = INDEX_NONE;
		if (Core.FindChar(TEXT('-'), Dash))
		{
			Core.LeftInline(Dash);
		}
		TArray<FString> Pieces;
		Core.ParseIntoArray(Pieces, TEXT("."), true);
		TArray<int64> Numbers;
		for (const FString& Piece : Pieces)
		{
			Numbers.Add(FCString::Strtoi64(*Piece, nullptr, 10));
		}
		while (Numbers.Num() < 3)
		{
			Numbers.Add(0);
		}
		return Numbers;
	}

	/** Reads the manifest into Info; OutAsset is the chosen download when there is one. */
	void UpdaterReadManifest(const FString& Text, FOrlixAIUpdateInfo& Info, FUpdaterVettedAsset& OutAsset)
	{
		TSharedPtr<FJsonObject> Root;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Root) || !Root.IsValid())
		{
			Info.Error = TEXT("Manifest JSON parse failed.");
			return;
		}
		const TSharedPtr<FJsonObject>* Latest = nullptr;
		if (!Root->TryGetObjectField(TEXT("latest"), Latest) || !Latest->IsValid())
		{
			Info.Error = TEXT("Manifest missing 'latest' field.");
			return;
		}
		(*Latest)->TryGetStringField(TEXT("version"), Info.Latest);
		(*Latest)->TryGetStringField(TEXT("notes"), Info.Notes);
		if (Info.Latest.IsEmpty())
		{
			Info.Error = TEXT("Manifest 'latest.version' missing.");
			return;
		}
		Info.bHasUpdate = FOrlixAIUpdater::CompareSemver(Info.Latest, Info.Current) > 0;
		const TArray<TSharedPtr<FJsonValue>>* Assets = nullptr;
		if (!Info.bHasUpdate || !(*Latest)->TryGetArrayField(TEXT("assets"), Assets))
		{
			return;
		}
		const FString EngineVersion = FOrlixAIUpdater::GetCurrentEngineVersion();
		for (const TSharedPtr<FJsonValue>& Value : *Assets)
		{
			const TSharedPtr<FJsonObject>* Asset = nullptr;
			if (!Value.IsValid() || !Value->TryGetObject(Asset) || !Asset->IsValid())
			{
				continue;
			}
			FString Engine;
			FString Platform;
			FString Url;
			(*Asset)->TryGetStringField(TEXT("engine"), Engine);
			(*Asset)->TryGetStringField(TEXT("platform"), Platform);
			(*Asset)->TryGetStringField(TEXT("url"), Url);
			if (!Engine.Equals(EngineVersion, ESearchCase::IgnoreCase) || !Platform.Equals(UpdaterPlatform, ESearchCase::IgnoreCase)
				|| Url.IsEmpty() || !UpdaterIsAcceptableAssetUrl(Url))
			{
				continue;
			}
			int64 Size = 0;
			(*Asset)->TryGetNumberField(TEXT("size"), Size);
			Info.Url = Url;
			Info.Size = Size;
			Info.bHasMatchingAsset = true;
			OutAsset.Url = Url;
			OutAsset.Size = Size;
			// A digest that is not 64 hexadecimal digits still counts as given: no download can match it.
			FString Sha256;
			if ((*Asset)->HasField(TEXT("sha256")))
			{
				(*Asset)->TryGetStringField(TEXT("sha256"), Sha256);
				OutAsset.Sha256 = Sha256;
			}
			return;
		}
	}

	/** The check's handling of the feed's answer. */
	FOrlixAIUpdateInfo UpdaterReadManifestResponse(FOrlixAIUpdateInfo Info, const FHttpResponsePtr& Response, bool bConnected)
	{
		if (!bConnected || !Response.IsValid())
		{
			Info.Error = TEXT("Network error fetching update manifest.");
			return Info;
		}
		if (!EHttpResponseCodes::IsOk(Response->GetResponseCode()))
		{
			Info.Error = FString::Printf(TEXT("Manifest HTTP %d."), Response->GetResponseCode());
			return Info;
		}
		FUpdaterVettedAsset Asset;
		UpdaterReadManifest(Response->GetContentAsString(), Info, Asset);
		if (Info.Error.IsEmpty())
		{
			FScopeLock Lock(&UpdaterLock);
			UpdaterLastVetted = Asset;
		}
		return Info;
	}

	FString UpdaterWorkDir(const FString& PluginDir)
	{
		return PluginDir / TEXT("Intermediate") / TEXT("Update");
	}

	FString UpdaterJournalPath(const FString& PluginDir)
	{
		return UpdaterWorkDir(PluginDir) / TEXT("journal.json");
	}

	void UpdaterDeleteWorkFiles(const FString& PluginDir)
	{
		IFileManager::Get().DeleteDirectory(*(UpdaterWorkDir(PluginDir) / TEXT("staged")), false, true);
		IFileManager::Get().Delete(*(UpdaterWorkDir(PluginDir) / TEXT("pending.zip")), false, true, true);
	}

	/** A name that cannot leave the folder it is joined to. */
	bool UpdaterIsSafeRelativePath(const FString& Path)
	{
		return !Path.IsEmpty() && !Path.Contains(TEXT("..")) && !Path.StartsWith(TEXT("/")) && !Path.Contains(TEXT(":"));
	}

	bool UpdaterIsInside(const FString& Path, const FString& PluginDir)
	{
		return Path.StartsWith(FPaths::ConvertRelativePathToFull(PluginDir) + TEXT("/"), ESearchCase::IgnoreCase);
	}

	/** One file of an apply: where it comes from, where it goes and whether a live file was there. */
	struct FUpdaterPlacement
	{
		FString StagedPath;
		FString LivePath;
		FString RelativePath;
		bool bHadLiveFile = false;
	};

	struct FUpdaterAppliedSwap
	{
		FString LivePath;
		bool bHadLiveFile = false;
	};

	class FUpdaterFileCollector : public IPlatformFile::FDirectoryVisitor
	{
	public:
		explicit FUpdaterFileCollector(TArray<FString>& InFiles) : Files(InFiles) {}

		bool Visit(const TCHAR* FilenameOrDirectory, bool bIsDirectory) override
		{
			if (!bIsDirectory)
			{
				Files.Add(FilenameOrDirectory);
			}
			return true;
		}

	private:
		TArray<FString>& Files;
	};

	bool UpdaterListRecursive(const FString& Root, TArray<FString>& OutFiles)
	{
		FUpdaterFileCollector Collector(OutFiles);
		return IFileManager::Get().IterateDirectoryRecursively(*Root, Collector);
	}

	/** Where every staged file goes, checked before anything in the live tree is touched. */
	bool UpdaterPlanPlacements(const FString& StagedRoot, const FString& PluginDir, const TArray<FString>& StagedFiles, TArray<FUpdaterPlacement>& OutPlan, FString& OutError)
	{
		const FString Root = FPaths::ConvertRelativePathToFull(PluginDir);
		for (const FString& Staged : StagedFiles)
		{
			FString Rel = Staged;
			FPaths::MakePathRelativeTo(Rel, *(StagedRoot + TEXT("/")));
			FString Normalised = Rel.Replace(TEXT("\\"), TEXT("/"));
			if (Normalised.StartsWith(TEXT("OrlixAI/"), ESearchCase::IgnoreCase))
			{
				Normalised.RightChopInline(8);
			}
			if (!UpdaterIsSafeRelativePath(Normalised))
			{
				OutError = FString::Printf(TEXT("Refusing unsafe staged path: %s"), *Rel);
				return false;
			}
			const FString Dest = FPaths::ConvertRelativePathToFull(Root / Normalised);
			if (!UpdaterIsInside(Dest, Root))
			{
				OutError = FString::Printf(TEXT("Refusing to write outside plugin dir: %s"), *Dest);
				return false;
			}
			OutPlan.Add({Staged, Dest, Normalised, IFileManager::Get().FileExists(*Dest)});
		}
		return true;
	}

	/** The journal: every destination of the apply and whether a live file was there, and whether the apply finished. */
	bool UpdaterWriteJournal(const FString& PluginDir, const TArray<FUpdaterPlacement>& Plan, bool bComplete)
	{
		TSharedRef<FJsonObject> Journal = MakeShared<FJsonObject>();
		Journal->SetBoolField(TEXT("complete"), bComplete);
		TArray<TSharedPtr<FJsonValue>> Entries;
		for (const FUpdaterPlacement& Placement : Plan)
		{
			TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetStringField(TEXT("path"), Placement.RelativePath);
			Entry->SetBoolField(TEXT("had_live"), Placement.bHadLiveFile);
			Entries.Add(MakeShared<FJsonValueObject>(Entry));
		}
		Journal->SetArrayField(TEXT("files"), Entries);
		FString Text;
		FJsonSerializer::Serialize(Journal, TJsonWriterFactory<>::Create(&Text));
		return IFileManager::Get().MakeDirectory(*UpdaterWorkDir(PluginDir), true)
			&& OrlixAIFileUtils::SaveStringAtomically(Text, UpdaterJournalPath(PluginDir), OrlixAIFileUtils::ETextEncoding::Utf8WithoutBom, false);
	}

	/**
	 * Undoes one file of an apply, wherever the apply stopped: the live file it replaced comes back from its ".old" in
	 * one rename, a file that had no live one goes. A live file without its ".old" was never replaced.
	 */
	bool UpdaterUndoSwap(const FString& LivePath, bool bHadLiveFile)
	{
		const FString OldPath = LivePath + TEXT(".old");
		IFileManager::Get().Delete(*(OldPath + TEXT(".partial")), false, true, true);
		if (bHadLiveFile)
		{
			return !IFileManager::Get().FileExists(*OldPath) || OrlixAIFileUtils::RenameOver(OldPath, LivePath);
		}
		IFileManager::Get().Delete(*LivePath, false, true, true);
		return !IFileManager::Get().FileExists(*LivePath);
	}

	bool UpdaterRollBack(const TArray<FUpdaterAppliedSwap>& Swaps)
	{
		bool bAllUndone = true;
		for (int32 Index = Swaps.Num() - 1; Index >= 0; --Index)
		{
			bAllUndone &= UpdaterUndoSwap(Swaps[Index].LivePath, Swaps[Index].bHadLiveFile);
		}
		return bAllUndone;
	}

	/** Counts the changes an apply makes to the plug-in folder, for the test hook. */
	struct FUpdaterApplySteps
	{
		int32 Count = 0;

		void Done()
		{
			++Count;
			if (FOrlixAIUpdater::OnApplyStepForTesting)
			{
				FOrlixAIUpdater::OnApplyStepForTesting(Count);
			}
		}
	};

	/**
	 * Places one staged file so that the live file is never missing, not even for a moment (a plug-in without its
	 * descriptor is not loaded, and so never rolls back): the live file is first copied whole to its ".old", then the
	 * staged file is renamed over it in one step.
	 */
	bool UpdaterPlaceFile(const FUpdaterPlacement& Placement, FUpdaterApplySteps& Steps, FString& OutError)
	{
		IFileManager::Get().MakeDirectory(*FPaths::GetPath(Placement.LivePath), true);
		const FString OldPath = Placement.LivePath + TEXT(".old");
		if (Placement.bHadLiveFile)
		{
			if (!OrlixAIFileUtils::CopyFileWhole(Placement.LivePath, OldPath))
			{
				OutError = FString::Printf(TEXT("Could not rename live file aside: %s"), *Placement.LivePath);
				return false;
			}
			Steps.Done();
		}
		if (!OrlixAIFileUtils::RenameOver(Placement.StagedPath, Placement.LivePath))
		{
			// The live file is as it was; its copy goes, so that nothing of this file is left to undo.
			if (Placement.bHadLiveFile)
			{
				IFileManager::Get().Delete(*OldPath, false, true, true);
			}
			OutError = FString::Printf(TEXT("Could not move staged file into place: %s -> %s"), *Placement.StagedPath, *Placement.LivePath);
			return false;
		}
		Steps.Done();
		return true;
	}

	/** Reads the journal's entries as full paths inside the plug-in folder; false when it is unreadable. */
	bool UpdaterReadJournal(const FString& PluginDir, bool& bOutComplete, TArray<FUpdaterAppliedSwap>& OutEntries)
	{
		FString Text;
		if (!OrlixAIFileUtils::LoadFileToStringWithin(Text, UpdaterJournalPath(PluginDir), OrlixAIFileUtils::MaxTextFileBytes))
		{
			return false;
		}
		TSharedPtr<FJsonObject> Journal;
		const TArray<TSharedPtr<FJsonValue>>* Files = nullptr;
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Journal) || !Journal.IsValid()
			|| !Journal->TryGetBoolField(TEXT("complete"), bOutComplete) || !Journal->TryGetArrayField(TEXT("files"), Files))
		{
			return false;
		}
		const FString Root = FPaths::ConvertRelativePathToFull(PluginDir);
		for (const TSharedPtr<FJsonValue>& Value : *Files)
		{
			const TSharedPtr<FJsonObject>* Entry = nullptr;
			FString Relative;
			bool bHadLive = false;
			if (!Value.IsValid() || !Value->TryGetObject(Entry) || !(*Entry)->TryGetStringField(TEXT("path"), Relative)
				|| !(*Entry)->TryGetBoolField(TEXT("had_live"), bHadLive) || !UpdaterIsSafeRelativePath(Relative))
			{
				return false;
			}
			OutEntries.Add({FPaths::ConvertRelativePathToFull(Root / Relative), bHadLive});
		}
		return true;
	}

	/** Acts on the journal an earlier apply left: rolls an interrupted one back, or removes a finished one's ".old" files. */
	void UpdaterSettleJournal(const FString& PluginDir)
	{
		const FString JournalPath = UpdaterJournalPath(PluginDir);
		if (!IFileManager::Get().FileExists(*JournalPath))
		{
			return;
		}
		bool bComplete = false;
		TArray<FUpdaterAppliedSwap> Entries;
		if (!UpdaterReadJournal(PluginDir, bComplete, Entries))
		{
			UE_LOG(LogOrlixAIUpdater, Warning, TEXT("Update journal %s is unreadable; leaving the plugin files as they are."), *JournalPath);
			return;
		}
		if (!bComplete)
		{
			UE_LOG(LogOrlixAIUpdater, Warning, TEXT("An update was interrupted while it was applied; rolling back %d file(s)."), Entries.Num());
			if (!UpdaterRollBack(Entries))
			{
				UE_LOG(LogOrlixAIUpdater, Warning, TEXT("Rolling back the interrupted update left files behind; the journal %s is kept."), *JournalPath);
				return;
			}
			IFileManager::Get().Delete(*JournalPath, false, true, true);
			return;
		}
		int32 Removed = 0;
		int32 Preserved = 0;
		for (const FUpdaterAppliedSwap& Entry : Entries)
		{
			const FString OldPath = Entry.LivePath + TEXT(".old");
			if (!Entry.bHadLiveFile || !IFileManager::Get().FileExists(*OldPath))
			{
				continue;
			}
			if (IFileManager::Get().FileExists(*Entry.LivePath))
			{
				Removed += IFileManager::Get().Delete(*OldPath, false, true, true) ? 1 : 0;
			}
			else
			{
				UE_LOG(LogOrlixAIUpdater, Warning, TEXT("Preserving %s — live file missing, this .old may be the only copy."), *OldPath);
				++Preserved;
			}
		}
		if (Removed > 0 || Preserved > 0)
		{
			UE_LOG(LogOrlixAIUpdater, Log, TEXT("Cleanup: removed %d post-update .old files, preserved %d (live missing)."), Removed, Preserved);
		}
		IFileManager::Get().Delete(*JournalPath, false, true, true);
	}

	/**
	 * Refuses, before anything is staged, an archive holding an entry that is neither a file nor a folder (a symbolic
	 * link would be staged as a file holding its target's path) or one too large to unpack.
	 */
	bool UpdaterCheckEntries(const TArray<OrlixAIUpdateArchive::FEntry>& Entries, FString& OutError)
	{
		for (const OrlixAIUpdateArchive::FEntry& Entry : Entries)
		{
			if (Entry.Kind == OrlixAIUpdateArchive::EEntryKind::Other)
			{
				OutError = FString::Printf(TEXT("Refusing zip entry that is neither a file nor a folder: %s"), *Entry.Name);
				return false;
			}
			if (Entry.Size > static_cast<uint64>(UpdaterMaxEntryBytes))
			{
				OutError = FString::Printf(TEXT("Refusing zip entry larger than %s: %s"), *OrlixAIFileUtils::DescribeByteCount(UpdaterMaxEntryBytes), *Entry.Name);
				return false;
			}
		}
		return true;
	}

	/** Unpacks and applies on a worker, then clears the mark and posts the answer. */
	void UpdaterUnpackAndApply(const OrlixAIAccountHttp::FLiveness& Liveness, const FString& PluginDir, TFunction<void(bool, FString)> OnDone)
	{
		const FString WorkDir = UpdaterWorkDir(PluginDir);
		const FString StagedDir = WorkDir / TEXT("staged");
		const FString ZipPath = WorkDir / TEXT("pending.zip");
		FString Error;
		bool bOk = FOrlixAIUpdater::UnpackArchive(ZipPath, StagedDir, Error) && FOrlixAIUpdater::ApplyStagedTree(StagedDir, PluginDir, Error);
		if (bOk)
		{
			UpdaterDeleteWorkFiles(PluginDir);
			UE_LOG(LogOrlixAIUpdater, Log, TEXT("Update installed. Restart required."));
		}
		UpdaterClearInProgress();
		UpdaterRunOnGameThread(Liveness, [OnDone = MoveTemp(OnDone), bOk, Error]() { OnDone(bOk, Error); });
	}

	/** One install: what it answers to, where it installs and the asset the check vetted. */
	struct FUpdaterInstall
	{
		OrlixAIAccountHttp::FLiveness Liveness;
		FString PluginDir;
		FUpdaterVettedAsset Asset;
		TFunction<void(bool, FString)> OnDone;
	};

	void UpdaterFinish(const FUpdaterInstall& Install, bool bOk, const FString& Error)
	{
		UpdaterClearInProgress();
		UpdaterRunOnGameThread(Install.Liveness, [OnDone = Install.OnDone, bOk, Error]() { OnDone(bOk, Error); });
	}

	/** The download's answer, on the game thread: checks it against the vetted asset, writes the zip, hands on to a worker. */
	void UpdaterOnDownloaded(const FUpdaterInstall& Install, const FHttpResponsePtr& Response, bool bConnected)
	{
		const int64 ExpectedSize = Install.Asset.Size;
		if (!bConnected || !Response.IsValid())
		{
			UpdaterFinish(Install, false, TEXT("Network error downloading update."));
			return;
		}
		if (!EHttpResponseCodes::IsOk(Response->GetResponseCode()))
		{
			UpdaterFinish(Install, false, FString::Printf(TEXT("Download HTTP %d."), Response->GetResponseCode()));
			return;
		}
		const TArray<uint8>& Body = Response->GetContent();
		if (Body.IsEmpty())
		{
			UpdaterFinish(Install, false, TEXT("Empty download response."));
			return;
		}
		if (ExpectedSize > 0 && Body.Num() != ExpectedSize)
		{
			UpdaterFinish(Install, false, FString::Printf(TEXT("Download size %lld does not match the manifest (%lld)."), static_cast<int64>(Body.Num()), ExpectedSize));
			return;
		}
		const FString Digest = Install.Asset.Sha256.IsSet() ? UpdaterSha256Hex(Body) : FString();
		if (Install.Asset.Sha256.IsSet() && (Digest.IsEmpty() || !Digest.Equals(Install.Asset.Sha256.GetValue(), ESearchCase::IgnoreCase)))
		{
			UpdaterFinish(Install, false, TEXT("Download digest does not match the manifest."));
			return;
		}
		const FString ZipPath = UpdaterWorkDir(Install.PluginDir) / TEXT("pending.zip");
		if (!FFileHelper::SaveArrayToFile(Body, *ZipPath))
		{
			UpdaterFinish(Install, false, FString::Printf(TEXT("Could not write %s"), *ZipPath));
			return;
		}
		FScopeLock Lock(&UpdaterLock);
		UpdaterPendingWork.RemoveAll([](const TFuture<void>& Work) { return Work.IsReady(); });
		UpdaterPendingWork.Add(Async(EAsyncExecution::ThreadPool, [Install]() { UpdaterUnpackAndApply(Install.Liveness, Install.PluginDir, Install.OnDone); }));
	}
}

FString FOrlixAIUpdater::GetPluginDir()
{
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OrlixAI"));
	return Plugin.IsValid() ? FPaths::ConvertRelativePathToFull(Plugin->GetBaseDir()) : FString();
}

FString FOrlixAIUpdater::GetCurrentEngineVersion()
{
	const FEngineVersion& Version = FEngineVersion::Current();
	return FString::Printf(TEXT("%u.%u"), static_cast<uint32>(Version.GetMajor()), static_cast<uint32>(Version.GetMinor()));
}

FString FOrlixAIUpdater::GetReleaseFeedUrl()
{
	FString Override = FPlatformMisc::GetEnvironmentVariable(TEXT("ORLIX_RELEASE_FEED_URL")).TrimStartAndEnd();
	if (Override.IsEmpty())
	{
		return UpdaterDefaultFeedUrl;
	}
	if (!UpdaterIsHttps(Override) && !UpdaterIsLoopbackHttp(Override))
	{
		UE_LOG(LogOrlixAIUpdater, Warning, TEXT("ORLIX_RELEASE_FEED_URL %s is ignored: only https:// or http:// on a loopback host is allowed. Using %s."),
			*Override, UpdaterDefaultFeedUrl);
		return UpdaterDefaultFeedUrl;
	}
	while (Override.EndsWith(TEXT("/")))
	{
		Override.LeftChopInline(1);
	}
	return Override;
}

int32 FOrlixAIUpdater::CompareSemver(const FString& A, const FString& B)
{
	const TArray<int64> NumbersA = UpdaterVersionNumbers(A);
	const TArray<int64> NumbersB = UpdaterVersionNumbers(B);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		if (NumbersA[Index] != NumbersB[Index])
		{
			return NumbersA[Index] < NumbersB[Index] ? -1 : 1;
		}
	}
	return 0;
}

void FOrlixAIUpdater::ReadManifest(const FString& ManifestText, FOrlixAIUpdateInfo& InOutInfo)
{
	FUpdaterVettedAsset Asset;
	UpdaterReadManifest(ManifestText, InOutInfo, Asset);
}

void FOrlixAIUpdater::CheckAsync(TFunction<void(FOrlixAIUpdateInfo)> OnDone)
{
	FOrlixAIUpdateInfo Info;
	if (const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("OrlixAI")))
	{
		Info.Current = Plugin->GetDescriptor().VersionName;
	}
	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("GET"));
	Request->SetURL(GetReleaseFeedUrl() + UpdaterManifestPath);
	Request->SetHeader(TEXT("Accept"), TEXT("application/json"));
	Request->SetHeader(TEXT("Cache-Control"), TEXT("no-cache"));
	const OrlixAIAccountHttp::FLiveness Liveness = OrlixAIAccountHttp::FLiveness::Capture();
	const bool bStarted = OrlixAIAccountHttp::ProcessRequest(Request, Liveness, [Info, OnDone, Liveness](FHttpResponsePtr Response, bool bConnected) {
		const FOrlixAIUpdateInfo Result = UpdaterReadManifestResponse(Info, Response, bConnected);
		UpdaterRunOnGameThread(Liveness, [OnDone, Result]() { OnDone(Result); });
	});
	if (!bStarted)
	{
		Info.Error = TEXT("Failed to start update check request.");
		OnDone(Info);
	}
}

void FOrlixAIUpdater::InstallAsync(const FString& Url, TFunction<void(bool, FString)> OnDone)
{
	FUpdaterInstall Install{OrlixAIAccountHttp::FLiveness::Capture()};
	{
		FScopeLock Lock(&UpdaterLock);
		if (bUpdaterInstallInProgress)
		{
			OnDone(false, TEXT("An install is already in progress."));
			return;
		}
		if (UpdaterLastVetted.Url.IsEmpty() || UpdaterLastVetted.Url != Url)
		{
			OnDone(false, TEXT("Update URL does not match the last update check."));
			return;
		}
		Install.Asset = UpdaterLastVetted;
		bUpdaterInstallInProgress = true;
	}
	const FString PluginDir = GetPluginDir();
	if (PluginDir.IsEmpty())
	{
		UpdaterClearInProgress();
		OnDone(false, TEXT("Plugin install dir not found."));
		return;
	}
	UpdaterDeleteWorkFiles(PluginDir);
	IFileManager::Get().MakeDirectory(*UpdaterWorkDir(PluginDir), true);
	UE_LOG(LogOrlixAIUpdater, Log, TEXT("Installing update from %s"), *Url);

	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("GET"));
	Request->SetURL(Url);
	Request->SetTimeout(300.0f);
	Install.PluginDir = PluginDir;
	Install.OnDone = OnDone;
	const bool bStarted = OrlixAIAccountHttp::ProcessRequest(Request, Install.Liveness, [Install](FHttpResponsePtr Response, bool bConnected) {
		// The zip is written and the worker started on the game thread, whatever thread the completion came on.
		UpdaterRunOnGameThread(Install.Liveness, [Install, Response, bConnected]() { UpdaterOnDownloaded(Install, Response, bConnected); });
	});
	if (!bStarted)
	{
		UpdaterClearInProgress();
		OnDone(false, TEXT("Failed to start download request."));
	}
}

void FOrlixAIUpdater::RestartEditor()
{
	FUnrealEdMisc::Get().RestartEditor(true);
}

void FOrlixAIUpdater::CleanupStaleFiles()
{
	const FString PluginDir = GetPluginDir();
	if (PluginDir.IsEmpty())
	{
		return;
	}
	UpdaterSettleJournal(PluginDir);
	UpdaterDeleteWorkFiles(PluginDir);
}

void FOrlixAIUpdater::WaitForPendingWork()
{
	TArray<TFuture<void>> Pending;
	{
		FScopeLock Lock(&UpdaterLock);
		Pending = MoveTemp(UpdaterPendingWork);
		UpdaterPendingWork.Reset();
	}
	for (TFuture<void>& Work : Pending)
	{
		Work.Wait();
	}
	// A download cancelled by the shut-down never finishes its install: nothing is running any more.
	UpdaterClearInProgress();
}

bool FOrlixAIUpdater::UnpackArchive(const FString& ZipPath, const FString& StagedDir, FString& OutError)
{
	IFileHandle* Handle = FPlatformFileManager::Get().GetPlatformFile().OpenRead(*ZipPath);
	if (!Handle)
	{
		OutError = FString::Printf(TEXT("Cannot open downloaded zip: %s"), *ZipPath);
		return false;
	}
	const FZipArchiveReader Reader(Handle);
	TArray<OrlixAIUpdateArchive::FEntry> Entries;
	// The directory the reader lists names from must be the one read here, entry for entry.
	if (!Reader.IsValid() || !OrlixAIUpdateArchive::ReadEntries(ZipPath, Entries) || Entries.Num() != Reader.GetFileNames().Num())
	{
		OutError = TEXT("Downloaded zip is invalid or corrupt.");
		return false;
	}
	if (!UpdaterCheckEntries(Entries, OutError))
	{
		return false;
	}
	IFileManager::Get().MakeDirectory(*StagedDir, true);
	TSet<FString> Seen;
	int32 FilesWritten = 0;
	for (const FString& Name : Reader.GetFileNames())
	{
		if (Name.IsEmpty() || Name.EndsWith(TEXT("/")))
		{
			continue;
		}
		bool bDuplicate = false;
		Seen.Add(Name, &bDuplicate);
		// A second entry of the same name would make the staged contents depend on the reader: refuse it.
		if (!UpdaterIsSafeRelativePath(Name) || bDuplicate)
		{
			OutError = FString::Printf(TEXT("Refusing unsafe path in zip: %s"), *Name);
			return false;
		}
		TArray<uint8> Bytes;
		if (!Reader.TryReadFile(Name, Bytes))
		{
			OutError = FString::Printf(TEXT("Read failed for entry: %s"), *Name);
			return false;
		}
		const FString Dest = StagedDir / Name;
		if (!IFileManager::Get().MakeDirectory(*FPaths::GetPath(Dest), true) || IFileManager::Get().DirectoryExists(*Dest) || !FFileHelper::SaveArrayToFile(Bytes, *Dest))
		{
			OutError = FString::Printf(TEXT("Write failed: %s"), *Dest);
			return false;
		}
		++FilesWritten;
	}
	// An archive of folders alone would "install" nothing and still ask for a restart.
	if (FilesWritten == 0)
	{
		OutError = TEXT("Downloaded zip holds no files.");
		return false;
	}
	return true;
}

bool FOrlixAIUpdater::ApplyStagedTree(const FString& StagedRoot, const FString& PluginDir, FString& OutError)
{
	TArray<FString> StagedFiles;
	if (!UpdaterListRecursive(StagedRoot, StagedFiles))
	{
		OutError = TEXT("Could not enumerate staged files.");
		return false;
	}
	// Binaries go last, so that a failure among the other files never leaves new binaries with old data.
	TArray<FString> Ordered;
	TArray<FString> Binaries;
	for (const FString& File : StagedFiles)
	{
		(File.Contains(TEXT("/Binaries/"), ESearchCase::IgnoreCase) ? Binaries : Ordered).Add(File);
	}
	Ordered.Append(Binaries);

	TArray<FUpdaterPlacement> Plan;
	if (!UpdaterPlanPlacements(StagedRoot, PluginDir, Ordered, Plan, OutError))
	{
		return false;
	}
	// A ".old" left beside a live file would be replaced by this apply anyway; gone now, it cannot be mistaken
	// for this apply's own copy if the apply is cut short.
	FUpdaterApplySteps Steps;
	for (const FUpdaterPlacement& Placement : Plan)
	{
		const FString OldPath = Placement.LivePath + TEXT(".old");
		if (Placement.bHadLiveFile && IFileManager::Get().FileExists(*OldPath))
		{
			IFileManager::Get().Delete(*OldPath, false, true, true);
			Steps.Done();
		}
	}
	if (!UpdaterWriteJournal(PluginDir, Plan, false))
	{
		OutError = FString::Printf(TEXT("Could not write the update journal: %s"), *UpdaterJournalPath(PluginDir));
		return false;
	}
	Steps.Done();

	TArray<FUpdaterAppliedSwap> Swaps;
	bool bPlacedAll = true;
	for (const FUpdaterPlacement& Placement : Plan)
	{
		if (!UpdaterPlaceFile(Placement, Steps, OutError))
		{
			bPlacedAll = false;
			break;
		}
		Swaps.Add({Placement.LivePath, Placement.bHadLiveFile});
		if (OnFilePlacedForTesting)
		{
			OnFilePlacedForTesting(Swaps.Num());
		}
	}
	if (bPlacedAll && !UpdaterWriteJournal(PluginDir, Plan, true))
	{
		OutError = FString::Printf(TEXT("Could not write the update journal: %s"), *UpdaterJournalPath(PluginDir));
		bPlacedAll = false;
	}
	if (bPlacedAll)
	{
		Steps.Done();
		return true;
	}
	UE_LOG(LogOrlixAIUpdater, Warning, TEXT("Apply failed mid-stream — rolling back %d swap(s)."), Swaps.Num());
	if (UpdaterRollBack(Swaps))
	{
		IFileManager::Get().Delete(*UpdaterJournalPath(PluginDir), false, true, true);
	}
	return false;
}
