// Keeps an archive valid while its folder has no sources yet.
