// Placeholder translation unit for a subsystem whose folder holds no code yet.
