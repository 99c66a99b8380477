// Feeds arbitrary bytes as a downloaded update archive through the updater's real unpack into a staging folder.
// Whatever the archive names, nothing may land outside the staging folder and nothing but regular files and
// folders may be made; nothing may crash or read out of bounds.
#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/FileHelper.h"
#include "OrlixAIUpdater.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace
{
	FString UpdateFuzzWorkDir()
	{
		static const FString Dir = [] {
			std::string Template = "/tmp/orlix-update-fuzz-XXXXXX";
			if (!mkdtemp(Template.data()))
			{
				std::abort();
			}
			return FString(UTF8_TO_TCHAR(Template.c_str()));
		}();
		return Dir;
	}

	// Every entry under Root other than the archive and the staging folder's own tree is an escape.
	void UpdateFuzzCheckTree(const FString& Root, const FString& ZipPath, const FString& StagedDir)
	{
		FPlatformFileManager::Get().GetPlatformFile().IterateDirectoryRecursively(*Root, [&](const TCHAR* Path, bool) {
			const FString Entry = Path;
			struct stat Info;
			if (lstat(TCHAR_TO_UTF8(Path), &Info) != 0 || !(S_ISREG(Info.st_mode) || S_ISDIR(Info.st_mode)))
			{
				std::abort();
			}
			if (Entry != ZipPath && Entry != StagedDir && !Entry.StartsWith(StagedDir + TEXT("/")))
			{
				std::abort();
			}
			return true;
		});
	}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	const FString Root = UpdateFuzzWorkDir();
	const FString ZipPath = Root / TEXT("pending.zip");
	const FString StagedDir = Root / TEXT("staged");
	IFileManager::Get().DeleteDirectory(*StagedDir, false, true);
	TArray<uint8> Bytes(Data, static_cast<int32>(Size));
	if (!FFileHelper::SaveArrayToFile(Bytes, *ZipPath))
	{
		std::abort();
	}
	FString Error;
	FOrlixAIUpdater::UnpackArchive(ZipPath, StagedDir, Error);
	UpdateFuzzCheckTree(Root, ZipPath, StagedDir);
	return 0;
}
