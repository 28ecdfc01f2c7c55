#pragma once

// "Scripting.FileSystemObject": the path helpers the report export uses.
// Created at start-up and kept for the session.
class FileSystemObject {};
