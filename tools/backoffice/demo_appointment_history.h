#pragma once

class BackOfficeState;

// Changes of the demo appointments as the server describes them: HTML with
// paragraphs, bold and italic, and a link and images (remote and local) that
// the application must neither follow nor load.
class DemoAppointmentHistory
{
public:
    static void seed(BackOfficeState &state);
};
