#pragma once

// The project an edit session runs on, and its restarts. One folder for the whole process: each session starts from
// a fresh copy of the sample project's files (a symbolic link "Content/Linked" leads to a folder outside the
// project, which must stay empty), with the editor's modules loaded once and the plug-in's module started on it.
// Closing the project is what quitting the editor does to it: the module shuts down, undo is forgotten and every
// object of the project is destroyed, so that the next load makes every object again from the files, in a fresh
// object table, as the editor does after a restart.
#include "CoreMinimal.h"
#include "Misc/OutputDeviceFile.h"

class FOrlixAIModule;
class UBlueprint;

class FEditSessionProject
{
public:
	/** Makes the folder, points the editor at it (and HOME inside it) and loads the editor's modules. Once per process. */
	void Initialize(const FString& SampleProjectDir);

	/** Puts the sample's files back, starts the project's log file, scans the files and starts the plug-in's module. */
	void Open();
	/** Starts on the files as they are, as the editor starts after a restart. */
	void Reopen();
	/**
	 * Shuts the module down, forgets undo and destroys the project's objects; false (with what is left in OutLeftovers)
	 * when some of them could not be destroyed.
	 */
	bool Close(FString& OutLeftovers);

	FOrlixAIModule& GetModule() const { return *Module; }
	const FString& GetContentDir() const { return ContentDir; }
	/** The folder the link inside Content leads to. */
	const FString& GetOutsideDir() const { return OutsideDir; }

	/** The package names the files under Content give (links not followed), exact letter case, sorted. */
	TArray<FString> PackagesOnDisk() const;
	/** The packages the asset registry knows from files, sorted. */
	TArray<FString> PackagesInRegistry() const;
	/** The files the project wrote outside its folder through the link. */
	TArray<FString> FilesOutside() const;
	/** The main object class of a package file ("ObjectRedirector" for a redirector), from its text; empty when unreadable. */
	FString PackageFileClass(const FString& Package) const;

	/** Saves every changed package under "/Game/"; the packages that could not be written. */
	TArray<FString> SaveAll() const;
	/** Saves these packages (those loaded), changed or not; the packages that could not be written. */
	TArray<FString> Save(const TArray<FString>& Packages) const;
	/** The text of each of these packages' files that exists, by package name. */
	TMap<FString, FString> PackageTexts(const TArray<FString>& Packages) const;
	/** Whether the package's file is the sample's own file of that name, as the session found it. */
	bool IsSampleFile(const FString& Package, const FString& Text) const;
	/**
	 * The packages a session may have changed on disk: files that differ from the sample's or are new, the sample's
	 * files that are gone, and every file that refers to one of those (at any depth). The others are the sample's own.
	 */
	TArray<FString> AffectedPackages() const;
	/** Loads these packages (those on disk); the errors and warnings the loads logged. */
	TArray<FString> Load(const TArray<FString>& Packages) const;
	/** Loads every package on disk; the errors and warnings the loads logged. */
	TArray<FString> LoadAll() const { return Load(PackagesOnDisk()); }
	/** Every loaded Blueprint, by package name. */
	TArray<UBlueprint*> LoadedBlueprints() const;

private:
	void ResetFiles() const;
	void StartModule();

	FString ProjectDir;
	FString ContentDir;
	FString OutsideDir;
	FString SampleContentDir;
	FOrlixAIModule* Module = nullptr;
	/** The project's log file, as the editor writes it. */
	TUniquePtr<FOutputDeviceFile> LogFile;
};
