// The updater's unpack of a 50 MB, 500-entry archive into staging and the apply of the staged tree over a
// plug-in folder holding all 500 files (each moved aside to ".old" as the new one takes its place).
#include "CoreMinimal.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "OrlixAIUpdater.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>
#include <zip.h>

namespace
{
	constexpr int32 UpdaterBenchEntries = 500;
	constexpr int32 UpdaterBenchEntryBytes = 100 * 1024;

	FString UpdaterBenchEntryName(int32 Index)
	{
		return FString::Printf(TEXT("OrlixAI/%s/Folder%d/File%d.bin"), Index % 5 == 0 ? TEXT("Binaries/Mac") : TEXT("Content"), Index % 20, Index);
	}

	// Data that does not compress, so the archive is as large as its contents.
	std::vector<std::string> UpdaterBenchContents()
	{
		std::vector<std::string> Contents;
		uint32 Seed = 7;
		for (int32 Index = 0; Index < UpdaterBenchEntries; ++Index)
		{
			std::string Data(UpdaterBenchEntryBytes, '\0');
			for (char& Byte : Data)
			{
				Seed = Seed * 1103515245u + 12345u;
				Byte = static_cast<char>(Seed >> 24);
			}
			Contents.push_back(std::move(Data));
		}
		return Contents;
	}

	void UpdaterBenchWriteZip(const FString& Path, const std::vector<std::string>& Contents)
	{
		int Error = 0;
		zip_t* Archive = zip_open(TCHAR_TO_UTF8(*Path), ZIP_CREATE | ZIP_TRUNCATE, &Error);
		for (int32 Index = 0; Archive && Index < UpdaterBenchEntries; ++Index)
		{
			zip_source_t* Source = zip_source_buffer(Archive, Contents[Index].data(), Contents[Index].size(), 0);
			const zip_int64_t Added = zip_file_add(Archive, TCHAR_TO_UTF8(*UpdaterBenchEntryName(Index)), Source, 0);
			zip_set_file_compression(Archive, static_cast<zip_uint64_t>(Added), ZIP_CM_DEFLATE, 1);
		}
		if (!Archive || zip_close(Archive) != 0)
		{
			std::abort();
		}
	}
}

static void BM_UnpackAndApply(benchmark::State& State)
{
	std::string Template = "/tmp/orlix-updater-bench-XXXXXX";
	const FString Root = UTF8_TO_TCHAR(mkdtemp(Template.data()));
	const FString ZipPath = Root / TEXT("pending.zip");
	const FString StagedDir = Root / TEXT("staged");
	const FString PluginDir = Root / TEXT("OrlixAI");
	UpdaterBenchWriteZip(ZipPath, UpdaterBenchContents());
	for (int32 Index = 0; Index < UpdaterBenchEntries; ++Index)
	{
		FFileHelper::SaveStringToFile(TEXT("live"), *(PluginDir / UpdaterBenchEntryName(Index).RightChop(8)));
	}
	for (auto _ : State)
	{
		FString Error;
		if (!FOrlixAIUpdater::UnpackArchive(ZipPath, StagedDir, Error) || !FOrlixAIUpdater::ApplyStagedTree(StagedDir, PluginDir, Error))
		{
			State.SkipWithError(TCHAR_TO_UTF8(*Error));
			break;
		}
		State.PauseTiming();
		IFileManager::Get().DeleteDirectory(*StagedDir, false, true);
		State.ResumeTiming();
	}
	State.SetBytesProcessed(State.iterations() * static_cast<int64>(UpdaterBenchEntries) * UpdaterBenchEntryBytes);
	IFileManager::Get().DeleteDirectory(*Root, false, true);
}
BENCHMARK(BM_UnpackAndApply)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
