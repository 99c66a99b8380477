// The bridge's asset, clipboard and pasted-image calls. A pasted image is read from the system pasteboard by a
// script run with /usr/bin/swift on a pool worker, saved as a PNG with its Base64 text beside it in the project's
// saved data, and announced to the page; the page reads the Base64 text back to attach the image to a message.

#include "Panel/OrlixAIBridge.h"

#include "Async/Async.h"
#include "AssetRegistry/AssetData.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "Editor.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformApplicationMisc.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "OrlixAIFileUtils.h"
#include "OrlixAILog.h"
#include "OrlixAIModule.h"
#include "Agent/OrlixAIAgentJson.h"
#include "Panel/OrlixAIPageScript.h"
#include "Panel/SOrlixAIPanel.h"
#include "Subsystems/AssetEditorSubsystem.h"

namespace OrlixAIBridgeAssets
{
	/** Numbers the pasted images of this editor process: clipboard_0.png, clipboard_1.png, ... Game thread only. */
	int32 ClipCounter = 0;

	/**
	 * The pasteboard script (macOS). It takes the image path as its first argument, so that no path ever becomes
	 * part of the program: PNG data from the general pasteboard, else TIFF; nothing decodable exits 0 silently.
	 * Images over 1568 pixels on a side are scaled to fit; the PNG is written to the path and its Base64 printed.
	 */
	const TCHAR* const PasteboardScript = TEXT(R"SWIFT(import AppKit
import Foundation

let arguments = CommandLine.arguments
guard arguments.count > 1 else { exit(0) }
let imagePath = arguments[1]
let pasteboard = NSPasteboard.general
guard let data = pasteboard.data(forType: .png) ?? pasteboard.data(forType: .tiff),
      let source = NSBitmapImageRep(data: data) else { exit(0) }

let maxSide = 1568
var bitmap = source
let width = source.pixelsWide
let height = source.pixelsHigh
if width > maxSide || height > maxSide {
    let scale = Double(maxSide) / Double(max(width, height))
    let newWidth = Int(Double(width) * scale)
    let newHeight = Int(Double(height) * scale)
    guard let scaled = NSBitmapImageRep(bitmapDataPlanes: nil, pixelsWide: newWidth, pixelsHigh: newHeight,
                                        bitsPerSample: 8, samplesPerPixel: 4, hasAlpha: true, isPlanar: false,
                                        colorSpaceName: .deviceRGB, bytesPerRow: 0, bitsPerPixel: 0),
          let context = NSGraphicsContext(bitmapImageRep: scaled) else { exit(0) }
    scaled.size = NSSize(width: newWidth, height: newHeight)
    NSGraphicsContext.saveGraphicsState()
    NSGraphicsContext.current = context
    source.draw(in: NSRect(x: 0, y: 0, width: newWidth, height: newHeight))
    NSGraphicsContext.restoreGraphicsState()
    bitmap = scaled
}
guard let png = bitmap.representation(using: .png, properties: [:]) else { exit(0) }
do {
    try png.write(to: URL(fileURLWithPath: imagePath))
} catch {
    exit(0)
}
print(png.base64EncodedString())
)SWIFT");

	/** "clipboard" in the "OrlixAI" folder of the project's saved data. */
	FString GetClipboardImageDir()
	{
		return FPaths::ProjectSavedDir() / TEXT("OrlixAI") / TEXT("clipboard");
	}

	/** One word of a process's parameter text: double-quoted, with backslashes and double quotes escaped. */
	FString QuoteProcessArgument(const FString& Argument)
	{
		return TEXT("\"") + Argument.Replace(TEXT("\\"), TEXT("\\\\")).Replace(TEXT("\""), TEXT("\\\"")) + TEXT("\"");
	}

	/** A Base64 file name from the page, refused when it could name a file outside the clipboard folder. */
	bool IsPlainImageName(const FString& Filename)
	{
		return !Filename.Contains(TEXT("..")) && !Filename.Contains(TEXT("/")) && !Filename.Contains(TEXT("\\")) && !Filename.Contains(TEXT(":"));
	}

	void AnnounceNoClipboardImage(const TWeakPtr<SOrlixAIPanel>& WeakPanel)
	{
		AsyncTask(ENamedThreads::GameThread, [WeakPanel]() {
			if (const TSharedPtr<SOrlixAIPanel> Panel = WeakPanel.Pin())
			{
				Panel->ExecuteJavascriptSafe(TEXT("window.onClipboardImageEmpty && window.onClipboardImageEmpty()"));
			}
		});
	}

	/** The worker half of a paste: runs the pasteboard script and announces what it saved, or that it saved nothing. */
	void SaveClipboardImage(const TWeakPtr<SOrlixAIPanel>& WeakPanel, const FString& Folder, const FString& ImagePath)
	{
		IFileManager::Get().MakeDirectory(*Folder, true);
		const FString ScriptPath = Folder / TEXT("clipboard_image.swift");
		FFileHelper::SaveStringToFile(PasteboardScript, *ScriptPath, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);

		int32 ExitCode = -1;
		FString StdOut;
		const FString Params = QuoteProcessArgument(ScriptPath) + TEXT(" ") + QuoteProcessArgument(ImagePath);
		FPlatformProcess::ExecProcess(TEXT("/usr/bin/swift"), *Params, &ExitCode, &StdOut, nullptr);
		UE_LOG(LogTemp, Log, TEXT("[OrlixAI] GetClipboardImage: exit=%d, stdout=%d chars"), ExitCode, StdOut.Len());
		if (ExitCode != 0 || StdOut.IsEmpty())
		{
			AnnounceNoClipboardImage(WeakPanel);
			return;
		}

		FFileHelper::SaveStringToFile(StdOut.TrimStartAndEnd(), *(ImagePath + TEXT(".b64")), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
		const FString Script = OrlixAIPageScript::ClipboardImageCall(FPaths::GetCleanFilename(ImagePath), FPaths::ConvertRelativePathToFull(ImagePath));
		UE_LOG(LogTemp, Verbose, TEXT("[OrlixAI] Dispatching JS callback: %s"), *Script.Left(200));
		AsyncTask(ENamedThreads::GameThread, [WeakPanel, Script]() {
			const TSharedPtr<SOrlixAIPanel> Panel = WeakPanel.Pin();
			if (!Panel.IsValid())
			{
				UE_LOG(LogTemp, Warning, TEXT("[OrlixAI] Panel expired, can't deliver clipboard image"));
				return;
			}
			UE_LOG(LogTemp, Log, TEXT("[OrlixAI] Executing JS callback on game thread"));
			Panel->ExecuteJavascriptSafe(Script);
		});
	}
}

bool UOrlixAIBridge::OpenAsset(const FString& AssetPath)
{
	if (!GEditor)
	{
		return false;
	}
	FString ObjectPath = AssetPath.TrimStartAndEnd();
	if (!ObjectPath.StartsWith(TEXT("/")))
	{
		return false;
	}
	int32 Dot = INDEX_NONE;
	if (!ObjectPath.FindChar(TEXT('.'), Dot))
	{
		// A package path names the asset of the same name inside it.
		const FString AssetName = FPaths::GetCleanFilename(ObjectPath);
		if (!AssetName.IsEmpty())
		{
			ObjectPath += TEXT(".") + AssetName;
		}
	}

	IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
	const FAssetData AssetData = Registry.GetAssetByObjectPath(FSoftObjectPath(ObjectPath));
	if (!AssetData.IsValid())
	{
		UE_LOG(LogTemp, Verbose, TEXT("OpenAsset: no asset at '%s'"), *ObjectPath);
		return false;
	}
	UObject* Asset = AssetData.GetAsset();
	if (!Asset)
	{
		return false;
	}
	UAssetEditorSubsystem* AssetEditors = GEditor->GetEditorSubsystem<UAssetEditorSubsystem>();
	return AssetEditors && AssetEditors->OpenEditorForAsset(Asset);
}

FString UOrlixAIBridge::SearchAssets(const FString& Query, const FString& TypeFilter)
{
	TArray<FAssetData> Assets;
	FOrlixAIModule::QueryAssets(Query, TypeFilter, 50, Assets);
	TArray<TSharedPtr<FJsonValue>> Rows;
	for (const FAssetData& Asset : Assets)
	{
		const TSharedRef<FJsonObject> Row = MakeShared<FJsonObject>();
		Row->SetStringField(TEXT("path"), Asset.GetObjectPathString());
		Row->SetStringField(TEXT("name"), Asset.AssetName.ToString());
		Row->SetStringField(TEXT("class"), Asset.AssetClassPath.GetAssetName().ToString());
		Rows.Add(MakeShared<FJsonValueObject>(Row));
	}
	return OrlixAIAgentJson::CondenseJsonArray(Rows);
}

FString UOrlixAIBridge::GetClipboard()
{
	FString Text;
	FPlatformApplicationMisc::ClipboardPaste(Text);
	return Text;
}

void UOrlixAIBridge::SetClipboard(const FString& Text)
{
	FPlatformApplicationMisc::ClipboardCopy(*Text);
}

FString UOrlixAIBridge::GetClipboardImage()
{
	const int32 Number = OrlixAIBridgeAssets::ClipCounter++;
	const FString Folder = OrlixAIBridgeAssets::GetClipboardImageDir();
	const FString ImagePath = Folder / FString::Printf(TEXT("clipboard_%d.png"), Number);
	TWeakPtr<SOrlixAIPanel> WeakPanel = Panel;
	Async(EAsyncExecution::ThreadPool, [WeakPanel, Folder, ImagePath]() { OrlixAIBridgeAssets::SaveClipboardImage(WeakPanel, Folder, ImagePath); });
	return FString();
}

FString UOrlixAIBridge::ReadImageBase64(const FString& Filename)
{
	if (!OrlixAIBridgeAssets::IsPlainImageName(Filename))
	{
		return FString();
	}
	// As the image route serves the images: a regular file reached without a link, opened without waiting on a pipe.
	const FString Name = Filename + TEXT(".b64");
	TArray<uint8> Bytes;
	const OrlixAIFileUtils::ELoadResult Loaded = OrlixAIFileUtils::LoadClipboardFile(Name, OrlixAIFileUtils::MaxClipboardBase64Bytes, Bytes);
	if (Loaded == OrlixAIFileUtils::ELoadResult::TooLarge)
	{
		UE_LOG(LogOrlixAIPanel, Warning, TEXT("ReadImageBase64: %s is larger than the %s of a pasted image's Base64 text; not read."), *Name,
			*OrlixAIFileUtils::DescribeByteCount(OrlixAIFileUtils::MaxClipboardBase64Bytes));
	}
	if (Loaded != OrlixAIFileUtils::ELoadResult::Loaded)
	{
		return FString();
	}
	FString Base64;
	FFileHelper::BufferToString(Base64, Bytes.GetData(), Bytes.Num());
	return Base64.TrimStartAndEnd();
}

void UOrlixAIBridge::OpenInBrowser(const FString& Url)
{
	// Only web addresses go to the default browser: a file or another scheme from the page would open an application.
	if (!Url.StartsWith(TEXT("http://"), ESearchCase::IgnoreCase) && !Url.StartsWith(TEXT("https://"), ESearchCase::IgnoreCase))
	{
		UE_LOG(LogOrlixAIPanel, Warning, TEXT("OpenInBrowser: refused '%s' (only http and https addresses open)"), *Url);
		return;
	}
	FPlatformProcess::LaunchURL(*Url, nullptr, nullptr);
}
