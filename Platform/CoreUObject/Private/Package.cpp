#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "CoreUObjectPrivate.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "Containers/StringConv.h"
#include "Templates/UniquePtr.h"
#include "Misc/Guid.h"
#include "Misc/Paths.h"
#include "UObject/ObjectSaveContext.h"
#include "UObject/UObjectHash.h"
#include <algorithm>
#include <memory>

UPackage::FOnPackageSaved UPackage::PackageSavedEvent;
UPackage::FOnPackageDirtyStateChanged UPackage::PackageDirtyStateChangedEvent;

IMPLEMENT_CORE_INTRINSIC_CLASS(UPackage, UObject, {})

namespace UE::CoreUObject::Private
{
	/**
	 * Writes the package's text to OutText; with a drain, hands it on in pieces (each ending with a whole line) as
	 * it is written instead of keeping it all.
	 */
	bool ExportPackageToText(UPackage* Package, UObject* Asset, EObjectFlags TopLevelFlags, FString& OutText, FString& OutError,
		const TFunction<void(const FString&)>& Drain);
}

namespace
{
	/**
	 * The package text's UTF-8 form, converted piece by piece as the text is made and written to the file 256 KB or
	 * more at a time. The pieces and the buffer are small enough to stay in the processor's cache: the text is
	 * converted while it is still there, and the file system copies bytes just written (with a buffer of a megabyte,
	 * the conversion's stores and the write's copy waited on memory). The writes stay large: many small ones cost the
	 * file system more. The buffer is never cleared: only the bytes written are touched.
	 */
	class FUtf8FileOut
	{
	public:
		explicit FUtf8FileOut(FArchive& InWriter) : Writer(InWriter) {}

		void Append(const FString& Piece)
		{
			// A unit takes at most three bytes (a pair of surrogates, four for two units).
			const size_t Needed = static_cast<size_t>(Piece.Len()) * 3;
			if (Used + Needed > Room)
			{
				Flush();
				if (Needed > Room)
				{
					Room = std::max(Needed, WriteAt + WriteAt / 4);
					Bytes.reset(new ANSICHAR[Room]);
				}
			}
			Used += UE::Core::Utf16ToUtf8(*Piece, Piece.Len(), Bytes.get() + Used);
			if (Used >= WriteAt)
			{
				Flush();
			}
		}
		/** Writes the bytes not yet written. */
		void Flush()
		{
			if (Used > 0)
			{
				Writer.Serialize(Bytes.get(), static_cast<int64>(Used));
				Used = 0;
			}
		}

	private:
		static constexpr size_t WriteAt = 1 << 18;
		FArchive& Writer;
		std::unique_ptr<ANSICHAR[]> Bytes;
		size_t Room = 0;
		size_t Used = 0;
	};
}

void UPackage::SetDirtyFlag(bool bInIsDirty)
{
	if (bDirty != bInIsDirty)
	{
		bDirty = bInIsDirty;
		PackageDirtyStateChangedEvent.Broadcast(this);
	}
}

namespace
{
	/**
	 * Why the asset named to the save cannot be saved with these flags, or empty. It must be in the package; a save by
	 * flags starts from the objects that have them, so an asset without any would silently be left out of its file.
	 */
	FString SavedAssetProblem(const UPackage* Package, const UObject* Asset, EObjectFlags TopLevelFlags)
	{
		if (!Asset)
		{
			return FString();
		}
		if (Asset->GetOutermost() != Package)
		{
			return FString::Printf(TEXT("the asset %s is not in the package"), *Asset->GetPathName());
		}
		if (TopLevelFlags != RF_NoFlags && !Asset->HasAnyFlags(TopLevelFlags))
		{
			return FString::Printf(TEXT("the asset %s has none of the flags 0x%x the save keeps objects by; saving would leave it out"),
				*Asset->GetName(), static_cast<uint32>(TopLevelFlags));
		}
		return FString();
	}
}

TArray<UObject*> UPackage::GetAssets() const
{
	TArray<UObject*> Assets;
	ForEachObjectWithOuter(this, [&Assets](UObject* Object) {
		if (Object->IsAsset())
		{
			Assets.Add(Object);
		}
	}, false);
	return Assets;
}

bool UPackage::SavePackage(UPackage* InOuter, UObject* InAsset, const TCHAR* Filename, const FSavePackageArgs& SaveArgs)
{
	FOutputDevice* Error = SaveArgs.Error ? SaveArgs.Error : static_cast<FOutputDevice*>(GLog);
	if (!InOuter || !Filename || !*Filename)
	{
		Error->Logf(TEXT("SavePackage: no package or no file name given"));
		return false;
	}
	if (const FString Problem = SavedAssetProblem(InOuter, InAsset, SaveArgs.TopLevelFlags); !Problem.IsEmpty())
	{
		Error->Logf(TEXT("SavePackage: cannot save %s: %s"), *InOuter->GetName(), *Problem);
		return false;
	}
	// Every object of the package that can be saved hears of the save before anything is harvested or written, as in
	// the engine (an object may set what it writes, such as a node marking itself as saved by this version).
	{
		TArray<UObject*> Objects;
		GetObjectsWithOuter(InOuter, Objects, true, RF_Transient);
		FObjectSaveContextData SaveContextData;
		SaveContextData.TargetFilename = Filename;
		for (UObject* Object : Objects)
		{
			SaveContextData.Object = Object;
			Object->PreSave(FObjectPreSaveContext(SaveContextData));
		}
	}
	// Replace the file atomically: write a temporary file beside it, then rename it over the target. The temporary
	// name is short, so that a file name near the file system's limit can still be saved. The text goes to the file
	// in pieces as it is made: a large package's text is tens of megabytes.
	const FString Target(Filename);
	const FString Folder = FPaths::GetPath(Target);
	const FString TempFile = Folder / FString::Printf(TEXT(".%s.saving"), *FGuid::NewGuid().ToString());
	IFileManager& FileManager = IFileManager::Get();
	TUniquePtr<FArchive> Writer;
	if (Folder.IsEmpty() || FileManager.MakeDirectory(*Folder, true))
	{
		Writer.Reset(FileManager.CreateFileWriter(*TempFile));
	}
	if (Writer)
	{
		FString Text;
		FString Reason;
		FUtf8FileOut Utf8Out(*Writer);
		const TFunction<void(const FString&)> WriteUtf8 = [&Utf8Out](const FString& Piece) { Utf8Out.Append(Piece); };
		const bool bExported = UE::CoreUObject::Private::ExportPackageToText(InOuter, InAsset, SaveArgs.TopLevelFlags, Text, Reason, WriteUtf8);
		Utf8Out.Flush();
		if (!bExported)
		{
			Writer.Reset();
			FileManager.Delete(*TempFile, false, true, true);
			Error->Logf(TEXT("SavePackage: cannot save %s: %s"), *InOuter->GetName(), *Reason);
			return false;
		}
	}
	if (!Writer || !Writer->Close() || !FileManager.Move(*Target, *TempFile, true, false))
	{
		// The system's reason is read before the clean-up below can replace it.
		TCHAR SystemReason[256];
		FPlatformMisc::GetSystemErrorMessage(SystemReason, UE_ARRAY_COUNT(SystemReason), 0);
		FileManager.Delete(*TempFile, false, true, true);
		Error->Logf(TEXT("SavePackage: cannot write %s: %s"), *Target, SystemReason);
		UE_LOG(LogSavePackage, Warning, TEXT("Cannot write %s: %s"), *Target, SystemReason);
		return false;
	}
	if (SaveArgs.FinalTimeStamp != FDateTime::MinValue())
	{
		FileManager.SetTimeStamp(*Target, SaveArgs.FinalTimeStamp);
	}
	InOuter->SetLoadedFilename(Target);
	InOuter->ClearPackageFlags(PKG_NewlyCreated);
	if (!(SaveArgs.SaveFlags & SAVE_KeepDirty))
	{
		InOuter->SetDirtyFlag(false);
	}
	UE_LOG(LogSavePackage, Log, TEXT("Saved %s to %s"), *InOuter->GetName(), *Target);
	PackageSavedEvent.Broadcast(Target, InOuter);
	return true;
}
